/*
 * Converts lengths between layout and device pixels through one rounding division, with the
 * product taken in 64 bits so it cannot overflow an int.
 */
#include "platform/kit/dpi_scale.h"

#include <cstdlib>

namespace starsail::kit {

namespace {

int roundedRatio(long long numerator, long long denominator) {
  const long long half = denominator / 2;
  return int(numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator));
}

}  // namespace

int scaledLength(int length, int dpi) { return roundedRatio(1LL * length * dpi, layoutDpi); }

int unscaledLength(int length, int dpi) { return dpi > 0 ? roundedRatio(1LL * length * layoutDpi, dpi) : length; }

// Width comes from the rounded edges: at 144 DPI left 1, width 1 gives edges 2 and 3, so width 1.
Rect scaledRect(Rect rect, int dpi) {
  const int left = scaledLength(rect.left, dpi), top = scaledLength(rect.top, dpi);
  return {left, top, scaledLength(rect.left + rect.width, dpi) - left, scaledLength(rect.top + rect.height, dpi) - top};
}

}  // namespace starsail::kit
