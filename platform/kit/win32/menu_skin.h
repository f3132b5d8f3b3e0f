// The skinned items of pop-up menus, drawn for their owner window (WM_MEASUREITEM and
// WM_DRAWITEM with ODT_MENU).
#pragma once
#include <windows.h>

namespace starsail::kit::win32r {

struct SkinnedItem;
bool measureMenuItem(MEASUREITEMSTRUCT& item, HWND owner);
bool drawMenuItem(const DRAWITEMSTRUCT& item, HWND owner);

}  // namespace starsail::kit::win32r
