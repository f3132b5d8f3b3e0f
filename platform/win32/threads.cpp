#include <windows.h>

#include <memory>

#include "platform/threads.h"
#include "platform/win32/handle.h"

namespace starsail {
namespace {
DWORD WINAPI threadEntry(LPVOID parameter) {
  std::unique_ptr<std::function<void()>> routine(static_cast<std::function<void()>*>(parameter));
  (*routine)();
  return 0;
}
}  // namespace

void startThread(std::function<void()> routine) {
  auto owned = std::make_unique<std::function<void()>>(std::move(routine));
  // Nobody waits for the thread: its handle is closed at once, the thread runs on.
  win32::UniqueHandle thread(CreateThread(nullptr, 0, threadEntry, owned.get(), 0, nullptr));
  if (thread) owned.release();  // the thread owns it now
}

}  // namespace starsail
