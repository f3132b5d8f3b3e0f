// Pop-up menus as native menus tracked on the user-interface thread.
#include <windows.h>

#include "platform/kit/backend.h"
#include "platform/kit/popup_menu.h"
#include "platform/kit/win32/renderer.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::kit::backend {

namespace {

BOOL CALLBACK findTopWindow(HWND window, LPARAM found) {
  wchar_t cls[64];
  if (GetClassNameW(window, cls, 64) && lstrcmpW(cls, win32r::topWindowClass) == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// A menu needs a real window of this thread as its owner, even while the main window is
// hidden (the tray menu).
HWND menuOwner() {
  if (HWND active = GetActiveWindow()) return active;
  HWND top = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findTopWindow, reinterpret_cast<LPARAM>(&top));
  return top;
}

}  // namespace

void popUpMenu(const PopupMenu& menu, int x, int y, bool atCursor) {
  win32::Menu native(CreatePopupMenu());
  if (!native) return;
  int number = 0;
  for (const MenuItem& item : menu.items()) {
    ++number;
    if (item.separator) AppendMenuW(native.get(), MF_SEPARATOR, 0, nullptr);
    else AppendMenuW(native.get(), MF_STRING, UINT_PTR(number), starsail::win32::wide(item.text).c_str());
  }
  POINT at{x, y};
  if (atCursor) GetCursorPos(&at);
  HWND owner = menuOwner();
  if (!owner) return;
  SetForegroundWindow(owner);  // so the menu closes when the user clicks elsewhere
  int chosen = TrackPopupMenu(native.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, owner, nullptr);
  native.reset();
  if (chosen > 0) menu.chosen(chosen);
}

}  // namespace starsail::kit::backend
