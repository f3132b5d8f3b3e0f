// The renderer's look: colours, fonts and brushes, created once on the user-interface thread.
#pragma once
#include <windows.h>

#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

struct Skin {
  COLORREF banner = RGB(22, 94, 196);
  COLORREF bannerText = RGB(255, 255, 255);
  COLORREF body = RGB(255, 255, 255);
  COLORREF statusBar = RGB(236, 240, 245);
  COLORREF text = RGB(40, 44, 52);
  COLORREF accent = RGB(30, 110, 220);
  win32::Brush bannerBrush;
  win32::Brush bodyBrush;
  win32::Brush statusBrush;
  win32::Font font;  // the face the kit asks for first, then the fallback
  win32::Font titleFont;
};

const Skin& skin();
void createSkin();

// "Microsoft YaHei UI", else "SimSun": the first face the system has.
const wchar_t* uiFaceName();

}  // namespace starsail::kit::win32r
