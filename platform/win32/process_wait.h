// Waiting on kernel handles while the calling thread's window messages go on being dispatched,
// so that a window whose thread waits stays responsive. No polling: the thread sleeps until a
// handle is signalled or a message arrives.
#pragma once
#include <windows.h>

#include <optional>

namespace starsail::win32 {

class MessagePumpingWait {
 public:
  MessagePumpingWait() = default;
  // A WM_QUIT taken from the queue during the wait is posted again, for the real message loop.
  ~MessagePumpingWait();
  MessagePumpingWait(const MessagePumpingWait&) = delete;
  MessagePumpingWait& operator=(const MessagePumpingWait&) = delete;

  // Index of a signalled handle among `handles`, or nullopt when the wait itself failed.
  std::optional<DWORD> wait(const HANDLE* handles, DWORD count);

 private:
  void dispatchPending();

  std::optional<int> quitCode_;
};

}  // namespace starsail::win32
