#include "platform/kit/window_placement.h"

#include <algorithm>

namespace starsail::kit {

namespace {

// One axis: centred on the span, then inside the area; the area's start wins when too small.
int placeOnAxis(int overStart, int overLength, int length, int areaStart, int areaLength) {
  const int centred = overStart + (overLength - length) / 2;
  return std::max(areaStart, std::min(centred, areaStart + areaLength - length));
}

}  // namespace

Rect centredOn(const Rect& over, int width, int height, const Rect& workArea) {
  return {placeOnAxis(over.left, over.width, width, workArea.left, workArea.width),
          placeOnAxis(over.top, over.height, height, workArea.top, workArea.height), width, height};
}

}  // namespace starsail::kit
