// Where an icon list item's elements are drawn. The program defines each element's place, but
// its texts are one line of the kit's font high, not the heights given: texts are stacked in
// order of their tops so no line covers another, a small picture follows the text beside it,
// and the item is as tall as what it shows. All in layout pixels.
#pragma once
#include <span>
#include <vector>

#include "platform/kit/control_state.h"

namespace starsail::kit {

// Element kinds as the program defines them.
inline constexpr int iconElementText = 0;
inline constexpr int iconElementSmallPicture = 1;
inline constexpr int iconElementButton = 2;
inline constexpr int iconElementPicture = 5;
inline constexpr int iconElementHidden = 6;

struct TextMetrics {
  int lineHeight;   // one line of the body font
  int titleHeight;  // one line of the title font (the item's first text)
};

struct PlacedElement {
  int element = 0;  // from 1
  int kind = 0;
  Rect rect;
  int lines = 1;       // texts: how many lines fit
  bool title = false;  // the first text of the item, drawn in the title font
};

struct ItemLayout {
  std::vector<PlacedElement> placed;  // visible elements only, in element order
  int height = 0;
};

inline constexpr int itemPadding = 8;
// A large picture keeps at least this far from the item's left and top edges (the system
// list's margin), so no list's pictures touch the list's edge or the item above.
inline constexpr int pictureInset = 5;
inline constexpr int wrappedLines = 2;  // a text with the flag set wraps onto this many lines

// shown[i] tells whether element i+1 has something to show (text or picture); listWidth is
// the list's width, beyond which an element is never seen.
ItemLayout layoutIconItem(std::span<const IconElement> elements, const std::vector<bool>& shown, int listWidth,
                          TextMetrics metrics);

}  // namespace starsail::kit
