// The agent's full-screen window: the stages with a mark each, the running stage's progress
// bar, and on a failure what happened and where the log is. It takes no input. The agent's
// thread hands it every new status; the window's thread paints it.
#pragma once
#include <windows.h>

#include <mutex>

#include "agent/agent_status.h"

namespace starsail::agent {

class AgentScreen {
 public:
  AgentScreen();
  ~AgentScreen();
  AgentScreen(const AgentScreen&) = delete;
  AgentScreen& operator=(const AgentScreen&) = delete;

  // Any thread: keeps a copy and asks the window's thread to paint it.
  void show(const AgentStatus& status);
  // The window's thread: paints the latest status into the window's device context.
  void paint(HDC dc, const RECT& area);

  HWND window() const { return window_; }

 private:
  HWND window_ = nullptr;
  std::mutex lock_;
  AgentStatus status_;  // guarded by lock_
};

}  // namespace starsail::agent
