#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/threads.h"
#include "platform/win32/handle.h"

namespace starsail {
namespace {

std::atomic<bool> stopping{false};
std::mutex workersLock;
// The handles of the workers started and not yet seen to end.
std::vector<win32::UniqueHandle>& workers() {
  static std::vector<win32::UniqueHandle> list;
  return list;
}

DWORD WINAPI threadEntry(LPVOID parameter) {
  std::unique_ptr<std::function<void()>> routine(static_cast<std::function<void()>*>(parameter));
  (*routine)();
  return 0;
}

bool ended(const win32::UniqueHandle& thread) { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; }

// Drops the workers that have ended; one that still runs, or none.
HANDLE aRunningWorker() {
  std::lock_guard guard(workersLock);
  std::erase_if(workers(), ended);
  return workers().empty() ? nullptr : workers().back().get();
}

}  // namespace

void startThread(std::function<void()> routine) {
  std::lock_guard guard(workersLock);
  if (stopping) return;
  std::erase_if(workers(), ended);
  auto owned = std::make_unique<std::function<void()>>(std::move(routine));
  win32::UniqueHandle thread(CreateThread(nullptr, 0, threadEntry, owned.get(), 0, nullptr));
  if (!thread) return;
  owned.release();  // the thread owns it now
  workers().push_back(std::move(thread));
}

bool workersToStop() { return stopping; }

void stopAndJoinWorkers() {
  {
    std::lock_guard guard(workersLock);
    stopping = true;
  }
  // A worker may be sending the user-interface thread a routine to run and wait for it: sent
  // messages are served while waiting, posted ones stay in the queue.
  while (HANDLE worker = aRunningWorker()) {
    while (MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
}

}  // namespace starsail
