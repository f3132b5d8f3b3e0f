// The width of a report list's column at a display density: the layout's width scaled, widened
// when the caption would not fit between the header's margins, so no header reads "...".
#pragma once
#include <span>
#include <vector>

namespace starsail::kit {

// Layout pixels on each side of a header caption (the skinned header draws it with these).
inline constexpr int headerTextMargin = 4;

// Device pixels: the layout width at the density, or the caption's width (device pixels, as
// measured in the header's font) with the margins on both sides, whichever is larger.
int columnWidth(int layoutWidth, int captionWidth, int dpi);

// The widths of a list's columns, device pixels: each column's width widened to what its
// widest text needs (`needed`, caption or cell with their margins); when they then add up to
// more than the list's `available` width, the columns with room to spare give it back, the
// most spacious first, never below what they need.
std::vector<int> fitColumns(std::span<const int> widths, std::span<const int> needed, int available);

}  // namespace starsail::kit
