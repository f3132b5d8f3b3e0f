/*
 * Covers the primary screen with a topmost window and redraws it for each new status. A status is
 * stored under the lock and a message posted; the window's thread answers by invalidating the
 * window, and the WM_PAINT that follows copies the status out under the same lock and draws it.
 * The thread that constructs the object owns the window, so that thread must run the message loop
 * and also destroy the object. The window keeps a bare pointer to the object, which therefore must
 * not move.
 */
#include "agent/win32/agent_screen.h"

#include <string>

#include "agent/win32/screen_painter.h"

namespace starsail::agent {
namespace {

constexpr wchar_t windowClass[] = L"StarSailAgentScreen";
// Numbers from WM_APP up are left to applications, so this one can't collide with a system
// message.
constexpr UINT statusChanged = WM_APP + 1;

LRESULT CALLBACK screenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for the messages that arrive while CreateWindowExW is still running, because the pointer
  // is stored only after it returns.
  auto* screen = reinterpret_cast<AgentScreen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case statusChanged:
      // Invalidating instead of drawing lets several quick updates merge into one WM_PAINT, which
      // shows the latest status.
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole, off screen
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even without a screen object: they mark the area as painted,
      // and without them Windows would keep sending WM_PAINT.
      const HDC dc = BeginPaint(window, &ps);
      RECT area;
      GetClientRect(window, &area);
      if (screen) screen->paint(dc, area);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_CLOSE:
      return 0;  // nothing may end the agent while it works: its end restarts the recovery environment
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

AgentScreen::AgentScreen() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = screenProc;
  type.hInstance = instance;
  type.lpszClassName = windowClass;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassExW(&type);
  window_ = CreateWindowExW(WS_EX_TOPMOST, windowClass, L"星帆一键重装系统", WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance,
                            nullptr);
  // Must come before UpdateWindow, which sends WM_PAINT at once; the first picture, with the
  // default status, then appears before the message loop starts.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  UpdateWindow(window_);
}

AgentScreen::~AgentScreen() {
  if (window_) DestroyWindow(window_);
}

void AgentScreen::show(const AgentStatus& status) {
  {
    // The lock covers the copy alone and is released before the message is posted. Posting does
    // not wait, so the agent's thread is not held up by painting.
    const std::lock_guard guard(lock_);
    status_ = status;
  }
  PostMessageW(window_, statusChanged, 0, 0);
}

void AgentScreen::paint(HDC dc, const RECT& area) {
  AgentStatus status;
  {
    // Drawing works from a private copy, so a show call on another thread waits for a copy at
    // most, not for the GDI work.
    const std::lock_guard guard(lock_);
    status = status_;
  }
  paintStatus(dc, area, status);
}

}  // namespace starsail::agent
