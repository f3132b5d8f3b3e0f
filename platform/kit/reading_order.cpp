/*
 * Sorts indexes by vertical centre, cuts that sequence into rows, then sorts again by row and left
 * edge.
 */
#include "platform/kit/reading_order.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace starsail::kit {

std::vector<size_t> readingOrder(std::span<const Rect> rects) {
  std::vector<size_t> order(rects.size());
  std::iota(order.begin(), order.end(), size_t{0});
  auto centre = [&](size_t i) { return rects[i].top + rects[i].height / 2; };
  // Rows first: sorted by centre, a control within the tolerance of its row's first joins it.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return centre(a) < centre(b); });
  std::vector<int> rowOf(rects.size());
  int row = -1, rowCentre = 0;
  for (size_t i : order) {
    // Measured from the row's first control, not the previous one, so a row cannot creep
    // downwards: centres 10, 20 and 30 give one row for 10 and 20 and another for 30.
    if (row < 0 || std::abs(centre(i) - rowCentre) > sameRowTolerance) {
      ++row;
      rowCentre = centre(i);
    }
    rowOf[i] = row;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (rowOf[a] != rowOf[b]) return rowOf[a] < rowOf[b];
    return rects[a].left < rects[b].left;
  });
  return order;
}

}  // namespace starsail::kit
