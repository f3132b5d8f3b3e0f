// The width of a report list's column at a display density: the layout's width scaled, widened
// when the caption would not fit between the header's margins, so no header reads "...".
#pragma once

namespace starsail::kit {

// Layout pixels on each side of a header caption (the skinned header draws it with these).
inline constexpr int headerTextMargin = 4;

// Device pixels: the layout width at the density, or the caption's width (device pixels, as
// measured in the header's font) with the margins on both sides, whichever is larger.
int columnWidth(int layoutWidth, int captionWidth, int dpi);

}  // namespace starsail::kit
