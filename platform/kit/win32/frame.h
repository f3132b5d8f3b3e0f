// The skinned frame every top-level window of the renderer draws (the program's windows and
// its message boxes): a coloured banner with the window text as caption, the body, an optional
// status band, and dragging by the banner.
#pragma once
#include <windows.h>

#include <functional>

namespace starsail::kit::win32r {

struct Frame {
  int bannerHeight = 0;
  int statusHeight = 0;  // 0: no status band
  HFONT captionFont = nullptr;
};

// Paints a WM_PAINT: the bands, then drawContent (the window's own pictures), which returns
// where the caption goes in the client area, then the caption.
void paintFrame(HWND window, const Frame& frame, const std::function<RECT(HDC dc, const RECT& client)>& drawContent);

// WM_NCHITTEST: a press on the banner drags the window.
LRESULT hitTestFrame(HWND window, const Frame& frame, WPARAM wParam, LPARAM lParam);

}  // namespace starsail::kit::win32r
