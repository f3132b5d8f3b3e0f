/*
 * Copies the control's rectangle from the screen into a bitmap, sorts the pixels by strongest
 * channel and names the leading hue. The screen is the source, so a window lying over the control
 * is measured in its place.
 */
#include "picture_tint.h"

#include <algorithm>
#include <vector>

#include "platform/win32/handle.h"

namespace driver {

std::string tintOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return "grey";
  // The negative height asks for rows from the top down; 32 bits per pixel make each pixel one
  // RGBQUAD, without row padding.
  BITMAPINFOHEADER info{sizeof info, w, -h, 1, 32, BI_RGB};
  std::vector<RGBQUAD> pixels(size_t(w) * size_t(h));
  {
    starsail::win32::WindowDc screen(nullptr);
    starsail::win32::MemoryDc memory(CreateCompatibleDC(screen.get()));
    starsail::win32::Bitmap bitmap(CreateCompatibleBitmap(screen.get(), w, h));
    {
      // The inner scope ends the selection before GetDIBits, which requires a bitmap that is not
      // selected into a device context.
      starsail::win32::Selection selected(memory.get(), bitmap.get());
      BitBlt(memory.get(), 0, 0, w, h, screen.get(), r.left, r.top, SRCCOPY);
    }
    GetDIBits(memory.get(), bitmap.get(), 0, UINT(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
  }
  // Count the pixels whose strongest channel clearly leads the weakest: the coloured ones.
  size_t red = 0, green = 0, blue = 0;
  for (const RGBQUAD& p : pixels) {
    const int hi = std::max({p.rgbRed, p.rgbGreen, p.rgbBlue}), lo = std::min({p.rgbRed, p.rgbGreen, p.rgbBlue});
    if (hi - lo < 60) continue;
    if (hi == p.rgbRed) ++red;
    else if (hi == p.rgbGreen) ++green;
    else ++blue;
  }
  const size_t coloured = red + green + blue;
  // Under a tenth counts as grey: of 256 pixels, 25 coloured ones are too few and 26 are enough.
  // Ties below go to red, then green.
  if (coloured * 10 < pixels.size()) return "grey";
  if (red >= green && red >= blue) return "red";
  return green >= blue ? "green" : "blue";
}

}  // namespace driver
