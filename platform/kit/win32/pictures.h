// Pictures (PNG, GIF, JPEG, ICO bytes) decoded with GDI+ and drawn scaled into a rectangle.
#pragma once
#include <windows.h>

#include <string>

namespace starsail::kit::win32r {

void startPictures();
// Draws the picture bytes into the rectangle keeping the aspect ratio, centred; false when the
// bytes are not a picture.
bool drawPicture(HDC dc, const std::string& bytes, const RECT& area);

}  // namespace starsail::kit::win32r
