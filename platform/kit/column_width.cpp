/*
 * Works out list column widths in device pixels, one column from its layout width and caption, or
 * a whole set fitted to the space available.
 */
#include "platform/kit/column_width.h"

#include <algorithm>

#include "platform/kit/dpi_scale.h"

namespace starsail::kit {

int columnWidth(int layoutWidth, int captionWidth, int dpi) {
  return std::max(scaledLength(layoutWidth, dpi), std::max(0, captionWidth) + 2 * scaledLength(headerTextMargin, dpi));
}

std::vector<int> fitColumns(std::span<const int> widths, std::span<const int> needed, int available) {
  std::vector<int> fitted(widths.begin(), widths.end());
  int total = 0;
  for (size_t i = 0; i < fitted.size(); ++i) {
    if (i < needed.size()) fitted[i] = std::max(fitted[i], needed[i]);
    total += fitted[i];
  }
  // Each pass takes one pixel from the column with the most to spare, the leftmost on a tie: {100,
  // 50} needing {40, 45} with 120 available ends as {70, 50}.
  for (int excess = total - available; excess > 0; --excess) {
    size_t roomiest = fitted.size();
    int most = 0;
    for (size_t i = 0; i < fitted.size(); ++i) {
      const int spare = fitted[i] - (i < needed.size() ? needed[i] : 0);
      if (spare > most) most = spare, roomiest = i;
    }
    if (roomiest == fitted.size()) break;  // nothing to spare: the list scrolls
    --fitted[roomiest];
  }
  return fitted;
}

}  // namespace starsail::kit
