/*
 * Posts messages to the program's main window or to an open pop-up menu and returns without
 * waiting for them to be handled. Exit code 0 therefore does not say that the program has acted
 * yet.
 */
#include "program_messages.h"

#include <windows.h>

#include <cstdlib>

#include "window_finder.h"

namespace driver {

namespace {

constexpr UINT trayCallbackMessage = 11685;
constexpr WPARAM trayIconId = 1;

HWND mainWindow() {
  const auto found = windowsNamed(L"mainWindow");
  return found.empty() ? nullptr : found.front();
}

int postToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND w = mainWindow();
  if (!w) return fail("no window named mainWindow");
  if (!PostMessageW(w, message, wParam, lParam)) return fail("the message could not be posted");
  return 0;
}

// Pop-up menus are top-level windows of the system class #32768. Passing the previous hit back in
// continues the search behind it, which skips hidden menus.
HWND visiblePopupMenu() {
  HWND menu = nullptr;
  while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)))
    if (IsWindowVisible(menu)) return menu;
  return nullptr;
}

void pressKey(HWND menu, WPARAM key) {
  PostMessageW(menu, WM_KEYDOWN, key, 1);
  // Repeat count 1 with bits 30 and 31 set: the key was down before and is now being released.
  PostMessageW(menu, WM_KEYUP, key, LPARAM(0xC0000001));
}

}  // namespace

int trayCallback(const Args& a) { return postToMainWindow(trayCallbackMessage, trayIconId, std::atoi(a.at(1).c_str())); }

// The same string registers to the same message number in every process of the session.
int taskbarCreated(const Args&) { return postToMainWindow(RegisterWindowMessageW(L"TaskbarCreated"), 0, 0); }

int chooseMenuItem(const Args& a) {
  const int item = std::atoi(a.at(1).c_str());
  if (item < 1) return fail("menu items count from 1");
  HWND menu = waitFor(visiblePopupMenu, secondsArg(a, 2, 10));
  if (!menu) return fail("no pop-up menu shows");
  // A menu that has just opened has no item selected: the first key down selects the first item.
  for (int n = 0; n < item; ++n) pressKey(menu, VK_DOWN);
  // For item 3 the queue now holds three down strokes, and this return key follows them in posting
  // order.
  pressKey(menu, VK_RETURN);
  return 0;
}

}  // namespace driver
