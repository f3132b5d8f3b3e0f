// startThread on the fake machine: real threads, joinable by the test, and the program's end
// waiting for them as on Windows.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/threads.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {
std::mutex threadsLock;
std::condition_variable threadEnded;
int running = 0;  // routines started and not yet returned
std::atomic<bool> stopping{false};
std::function<void()> joinHook;

std::vector<std::thread>& threads() {
  static std::vector<std::thread> list;
  return list;
}
}  // namespace

void startThread(std::function<void()> routine) {
  std::lock_guard guard(threadsLock);
  // Once the end has begun, new routines are dropped without notice, so the running count can only
  // fall.
  if (stopping) return;
  // Counted before the thread exists, so stopAndJoinWorkers cannot miss a routine that has not
  // begun.
  ++running;
  threads().emplace_back([routine = std::move(routine)] {
    routine();
    std::lock_guard ended(threadsLock);
    --running;
    threadEnded.notify_all();
  });
}

bool workersToStop() { return stopping; }

void stopAndJoinWorkers() {
  std::function<void()> hook;
  {
    std::lock_guard guard(threadsLock);
    stopping = true;
    hook = joinHook;
  }
  // Called without the lock, which is not recursive, so the hook may call runningThreads or
  // startThread.
  if (hook) hook();
  std::unique_lock guard(threadsLock);
  threadEnded.wait(guard, [] { return running == 0; });
}

namespace fake {
void joinThreads() {
  for (;;) {
    std::vector<std::thread> started;
    {
      std::lock_guard guard(threadsLock);
      // The list is taken over under the lock but joined outside it, since an ending routine needs
      // the lock; the loop then picks up threads those routines started.
      started.swap(threads());
    }
    if (started.empty()) return;
    for (auto& t : started) t.join();
  }
}

int runningThreads() {
  std::lock_guard guard(threadsLock);
  return running;
}

void whenWorkersAreJoined(std::function<void()> hook) {
  std::lock_guard guard(threadsLock);
  joinHook = std::move(hook);
}

void resetThreads() {
  // Joining comes first, so routines still running keep seeing the stop flag until they end.
  joinThreads();
  std::lock_guard guard(threadsLock);
  stopping = false;
  joinHook = nullptr;
}
}  // namespace fake
}  // namespace starsail
