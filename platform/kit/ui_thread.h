// The user-interface thread: the message loop, pending-input pumping and marshalling.
#pragma once
#include <functional>

namespace starsail::kit {

class WindowModel;

// Initialises the backend on the calling thread, which becomes the user-interface thread.
void initialise();
bool onUiThread();
// Runs the routine on the user-interface thread and waits for it (runs it at once when called there).
void runOnUiThread(const std::function<void()>& routine);
// Runs the message loop until the main window is destroyed.
void runMessageLoop(WindowModel& mainWindow);
// When mouse or keyboard input is waiting, processes the pending messages of this thread once.
void pumpPendingInput();
// The program's end: from now on the kit shows nothing more. A message box returns at once as
// if closed unanswered (its last button: cancel) and a window is not loaded, so a worker that is
// still finishing cannot open one over a program that has gone, nor confirm anything.
void endInteraction();

}  // namespace starsail::kit
