#include "platform/kit/column_width.h"

#include <algorithm>

#include "platform/kit/dpi_scale.h"

namespace starsail::kit {

int columnWidth(int layoutWidth, int captionWidth, int dpi) {
  return std::max(scaledLength(layoutWidth, dpi), std::max(0, captionWidth) + 2 * scaledLength(headerTextMargin, dpi));
}

}  // namespace starsail::kit
