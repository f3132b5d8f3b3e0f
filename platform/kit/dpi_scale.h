// Layout tables are in pixels at 96 dots per inch; a display at another density gets every
// length scaled. Rectangles are scaled by their edges, so controls that touch at 96 DPI still
// touch at 144 DPI instead of gaining or losing a pixel between them.
#pragma once
#include "platform/kit/control_state.h"

namespace starsail::kit {

inline constexpr int layoutDpi = 96;

// A length at the given density, rounded to the nearest pixel (halves away from zero).
int scaledLength(int length, int dpi);
// A rectangle with each edge scaled.
Rect scaledRect(Rect rect, int dpi);
// Back from device pixels to layout pixels (a window moved on a scaled display).
int unscaledLength(int length, int dpi);

}  // namespace starsail::kit
