// The order a reader goes through controls: rows from top to bottom, left to right within a
// row. Tab follows it, whatever order the layout table lists the controls in.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/kit/control_state.h"

namespace starsail::kit {

// Controls whose vertical centres lie within this many layout pixels share a row.
inline constexpr int sameRowTolerance = 12;

// Indexes into rects, in reading order; equal places keep their listed order.
std::vector<size_t> readingOrder(std::span<const Rect> rects);

}  // namespace starsail::kit
