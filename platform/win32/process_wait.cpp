/*
 * Alternates between emptying the thread's message queue and sleeping until a handle or a new
 * message wakes it.
 */
#include "platform/win32/process_wait.h"

namespace starsail::win32 {

MessagePumpingWait::~MessagePumpingWait() {
  if (quitCode_) PostQuitMessage(*quitCode_);
}

std::optional<DWORD> MessagePumpingWait::wait(const HANDLE* handles, DWORD count) {
  for (;;) {
    // Messages already queued do not wake MsgWaitForMultipleObjects, so empty the queue first.
    dispatchPending();
    const DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_ALLINPUT);
    // With two handles, 0 and 1 name a handle, 2 means a message arrived, and anything else ends
    // the wait.
    if (result < WAIT_OBJECT_0 + count) return result - WAIT_OBJECT_0;
    if (result != WAIT_OBJECT_0 + count) return std::nullopt;
  }
}

void MessagePumpingWait::dispatchPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitCode_ = int(msg.wParam);
      // Posting it again here would make this loop fetch it forever.
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace starsail::win32
