// Pop-up menus as native menus tracked on the user-interface thread (so the keyboard works in
// them as in any menu), their items drawn in the skin.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit/backend.h"
#include "platform/kit/dpi_scale.h"
#include "platform/kit/popup_menu.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/menu_skin.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

namespace {
constexpr int separatorHeight = 9;
constexpr int textIndent = 16;
}  // namespace

// The item shown: its text and the item height of the menu's set-up numbers.
struct SkinnedItem {
  std::wstring text;
  bool separator;
  int itemHeight;  // layout pixels
};

bool measureMenuItem(MEASUREITEMSTRUCT& item, HWND owner) {
  if (item.CtlType != ODT_MENU || !item.itemData) return false;
  const auto* skinned = reinterpret_cast<const SkinnedItem*>(item.itemData);
  if (skinned->separator) {
    item.itemWidth = 1;
    item.itemHeight = UINT(px(owner, separatorHeight));
    return true;
  }
  win32::WindowDc screen(nullptr);
  const RECT text = measureText(screen.get(), skinned->text, RECT{0, 0, 1000, 100}, fonts(layoutDpiOf(owner)).body, DT_SINGLELINE);
  item.itemWidth = UINT(text.right + px(owner, textIndent * 2 + 24));
  item.itemHeight = UINT(px(owner, skinned->itemHeight));
  return true;
}

bool drawMenuItem(const DRAWITEMSTRUCT& item, HWND owner) {
  if (item.CtlType != ODT_MENU || !item.itemData) return false;
  const auto* skinned = reinterpret_cast<const SkinnedItem*>(item.itemData);
  const Palette& p = palette();
  const bool selected = (item.itemState & ODS_SELECTED) && !skinned->separator;
  fillSolid(item.hDC, item.rcItem, selected ? p.rowSelected : p.body);
  if (skinned->separator) {
    const int middle = (item.rcItem.top + item.rcItem.bottom) / 2;
    fillSolid(item.hDC, RECT{item.rcItem.left + px(owner, 8), middle, item.rcItem.right - px(owner, 8), middle + 1}, p.border);
    return true;
  }
  RECT box = item.rcItem;
  box.left += px(owner, textIndent);
  drawText(item.hDC, skinned->text, box, fonts(layoutDpiOf(owner)).body, selected ? p.primary : p.text,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  return true;
}

}  // namespace starsail::kit::win32r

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
  HWND owner = menuOwner();
  if (!owner) return;
  win32::Menu native(CreatePopupMenu());
  if (!native) return;
  MENUINFO look{sizeof look, MIM_BACKGROUND, 0, 0, win32r::brushOf(win32r::palette().body), 0, 0};
  SetMenuInfo(native.get(), &look);
  const int itemHeight = std::clamp(int(menu.numbers()[2]), 20, 48);
  std::vector<win32r::SkinnedItem> items;
  for (const MenuItem& item : menu.items()) items.push_back({starsail::win32::wide(item.text), item.separator, itemHeight});
  for (size_t i = 0; i < items.size(); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | (items[i].separator ? 0 : MIIM_STRING);
    info.fType = MFT_OWNERDRAW | (items[i].separator ? MFT_SEPARATOR : 0);
    info.wID = UINT(i + 1);
    info.dwItemData = reinterpret_cast<ULONG_PTR>(&items[i]);
    info.dwTypeData = items[i].text.data();
    InsertMenuItemW(native.get(), UINT(i), TRUE, &info);
  }
  // The program gives the point in layout pixels; the screen is at the window's density.
  POINT at{scaledLength(x, win32r::layoutDpiOf(owner)), scaledLength(y, win32r::layoutDpiOf(owner))};
  if (atCursor) GetCursorPos(&at);
  SetForegroundWindow(owner);  // so the menu closes when the user clicks elsewhere
  int chosen = TrackPopupMenu(native.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, owner, nullptr);
  native.reset();
  if (chosen > 0) menu.chosen(chosen);
}

}  // namespace starsail::kit::backend
