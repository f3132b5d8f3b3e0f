// Pictures (PNG, GIF, JPEG, ICO bytes) decoded once with GDI+ and drawn scaled, with
// high-quality filtering, into a rectangle; animated GIFs by frame.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace starsail::kit::win32r {

void startPictures();
// Draws the picture's frame (from 0) into the area keeping its aspect ratio, centred, never
// enlarged past twice its size; false when the bytes are not a picture.
bool drawPicture(HDC dc, const std::string& bytes, const RECT& area, int frame = 0);
// Decodes the picture now, so its first drawing does not wait for it.
void preparePicture(const std::string& bytes);
// The delay of each frame in milliseconds as the file gives it; one entry for a still picture,
// none for bytes that are not a picture.
std::vector<int> frameDelays(const std::string& bytes);

}  // namespace starsail::kit::win32r
