/*
 * Chooses the window that a new one should open over and moves the new one to its centre. The
 * caller links the two steps: programWindowInFront finds a window or returns null, and
 * centreOnWindow accepts either. The move leaves size, stacking order and activation as they were.
 */
#include "platform/kit/win32/placement.h"

#include "platform/kit/window_placement.h"
#include "platform/kit/win32/renderer.h"

namespace starsail::kit::win32r {

namespace {

Rect rectOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

HWND programWindowInFront(HWND except) {
  // The walk goes down the z-order from the top, so the first match is the foremost.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w != except && IsWindowVisible(w) && !IsIconic(w) && GetPropW(w, nameProperty) &&
        GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
      return w;
  return nullptr;
}

void centreOnWindow(HWND window, HWND over) {
  RECT mine;
  GetWindowRect(window, &mine);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(over ? over : window, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT target = monitor.rcWork;
  // Without a window to sit over, the target stays the monitor's work area.
  if (over) GetWindowRect(over, &target);
  const Rect place = centredOn(rectOf(target), mine.right - mine.left, mine.bottom - mine.top, rectOf(monitor.rcWork));
  SetWindowPos(window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace starsail::kit::win32r
