// The skinned frame every top-level window of the renderer draws (the program's windows and
// its message boxes): a coloured banner with the program's icon and the window text as
// caption, the body, an optional status band, and dragging by the banner.
#pragma once
#include <windows.h>

#include <string>

namespace starsail::kit::win32r {

enum class FrameStyle {
  main,    // tall banner that carries the toolbar, a status band at the bottom
  dialog,  // a title band
  about,   // a tall banner with the large icon and the program's name, no caption
  box,     // a message box's title band
};

struct Frame {
  FrameStyle style;
  int bannerHeight;  // device pixels
  int statusHeight;
};

// The banner's height of a style in layout pixels.
int bannerLayoutHeight(FrameStyle style);
Frame frameFor(HWND window, FrameStyle style);
// Paints the frame into the DC: the bands, the icon and the caption.
void paintFrame(HWND window, HDC dc, const Frame& frame);
// WM_NCHITTEST: a press on the banner drags the window.
LRESULT hitTestFrame(HWND window, const Frame& frame, WPARAM wParam, LPARAM lParam);

// The program's name from its string table (resource 1); empty when the program has none.
const std::wstring& productName();

}  // namespace starsail::kit::win32r
