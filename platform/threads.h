// Worker threads. The program's end waits for every one of them, so that nothing they touch
// (the window models, the application state) is destroyed while they run.
#pragma once
#include <functional>

namespace starsail {

// Runs the routine on a new thread. Once the program is ending, nothing new is started.
void startThread(std::function<void()> routine);

// True once the program is ending: a long worker (a search of the disks) stops at its next step.
bool workersToStop();

// The program's end: asks the workers to stop and waits until every one has ended. Called on
// the user-interface thread, it goes on serving the workers' calls to it meanwhile, so a worker
// that waits for that thread (runOnUiThread) can finish.
void stopAndJoinWorkers();

}  // namespace starsail
