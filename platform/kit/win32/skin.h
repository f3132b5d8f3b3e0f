// The renderer's look: one flat palette and the fonts at each display density, created on the
// user-interface thread and kept for the program's life.
#pragma once
#include <windows.h>

namespace starsail::kit::win32r {

struct Palette {
  COLORREF banner = RGB(22, 94, 196);
  COLORREF bannerHover = RGB(52, 118, 212);
  COLORREF bannerCurrent = RGB(14, 74, 162);
  COLORREF bannerText = RGB(255, 255, 255);
  COLORREF closeHover = RGB(232, 17, 35);
  COLORREF body = RGB(255, 255, 255);
  COLORREF statusBar = RGB(240, 243, 247);
  COLORREF statusHover = RGB(222, 230, 242);
  COLORREF text = RGB(40, 44, 52);
  COLORREF mutedText = RGB(110, 116, 128);
  COLORREF disabledText = RGB(170, 174, 182);
  COLORREF border = RGB(208, 214, 224);
  COLORREF primary = RGB(30, 110, 220);
  COLORREF primaryHover = RGB(56, 132, 235);
  COLORREF primaryPressed = RGB(18, 86, 182);
  COLORREF primaryText = RGB(255, 255, 255);
  COLORREF neutral = RGB(244, 246, 250);
  COLORREF neutralHover = RGB(230, 238, 250);
  COLORREF neutralPressed = RGB(212, 224, 244);
  COLORREF disabledFill = RGB(236, 238, 242);
  COLORREF track = RGB(228, 234, 243);
  COLORREF rowHover = RGB(240, 246, 255);
  COLORREF rowSelected = RGB(214, 230, 252);
  COLORREF rowStripe = RGB(248, 250, 253);
};

struct FontSet {
  HFONT body;      // every control's text
  HFONT bold;      // list titles, the message box's title
  HFONT title;     // a window's caption
  HFONT headline;  // a tall label's single line
  HFONT small;     // toolbar captions
  HFONT compact;   // a line a little too long for its label at the body size
};

const Palette& palette();
// The fonts at a density (created on first use); lengths are the layout's at 96 DPI.
const FontSet& fonts(int dpi);
// A solid brush of a colour, kept for the program's life.
HBRUSH brushOf(COLORREF colour);
void createSkin();

// The UI face: the first of the CJK UI faces the system has ("Microsoft YaHei UI" on Windows 8
// and later, "Microsoft YaHei" on Windows 7 and Vista, "SimSun" on XP), so Chinese text never
// shows as boxes.
const wchar_t* uiFaceName();

}  // namespace starsail::kit::win32r
