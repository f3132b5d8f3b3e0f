/*
 * Turns an item's element definitions into drawing rectangles in passes that build on each other.
 * The button's left edge is found first because it limits the texts' widths; the texts are then
 * stacked, and small pictures are placed against the finished texts. The results are collected in
 * element order, and the height taken from them finally centres the button.
 */
#include "platform/kit/icon_item_layout.h"

#include <algorithm>
#include <cstdlib>

namespace starsail::kit {

namespace {

constexpr int lineGap = 2;
constexpr int sameRow = 10;
constexpr int pictureGap = 8;  // a small picture within this of a text's top sits on its line

// Kinds without a constant of their own, such as 3, count as text.
bool isText(int kind) {
  return kind != iconElementSmallPicture && kind != iconElementButton && kind != iconElementPicture &&
         kind != iconElementHidden;
}

bool overlapsHorizontally(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width;
}

int bottomOf(const Rect& r) { return r.top + r.height; }

}  // namespace

ItemLayout layoutIconItem(std::span<const IconElement> elements, const std::vector<bool>& shown, int listWidth,
                          TextMetrics metrics) {
  ItemLayout layout;
  auto visible = [&](size_t i) {
    // Indexes past the end of `shown` count as not shown, so a short vector hides elements instead
    // of being read out of range.
    const IconElement& e = elements[i];
    return e.kind != iconElementHidden && e.left < listWidth && i < shown.size() && shown[i];
  };
  // The button's left edge bounds the texts beside it.
  int buttonLeft = listWidth;
  for (size_t i = 0; i < elements.size(); ++i)
    if (visible(i) && elements[i].kind == iconElementButton) buttonLeft = std::min(buttonLeft, elements[i].left);

  std::vector<size_t> texts;
  for (size_t i = 0; i < elements.size(); ++i)
    if (visible(i) && isText(elements[i].kind)) texts.push_back(i);
  // Stacking looks only at texts already placed, so they must come from top to bottom; equal tops
  // go from left to right.
  std::stable_sort(texts.begin(), texts.end(), [&](size_t a, size_t b) {
    return elements[a].top != elements[b].top ? elements[a].top < elements[b].top : elements[a].left < elements[b].left;
  });

  std::vector<PlacedElement> placedTexts;
  for (size_t i : texts) {
    const IconElement& e = elements[i];
    PlacedElement p{int(i + 1), e.kind};
    // The title is the first text in sorted order, not the one with the lowest element number.
    p.title = placedTexts.empty();
    const int line = p.title ? metrics.titleHeight : metrics.lineHeight;
    p.lines = e.flag == 1 ? wrappedLines : 1;
    int right = std::min(e.left + e.width, listWidth - itemPadding);
    // Only a text that starts left of the button is cut short by it; the width is then kept from
    // going below 0.
    if (e.left < buttonLeft) right = std::min(right, buttonLeft - itemPadding);
    p.rect = {e.left, e.top, std::max(0, right - e.left), line * p.lines};
    // Texts in separate columns do not push each other. With a title 20 high at top 8, a text
    // below it defined at 24 moves to 28 + 2 = 30.
    for (const PlacedElement& above : placedTexts)
      if (overlapsHorizontally(above.rect, p.rect)) p.rect.top = std::max(p.rect.top, bottomOf(above.rect) + lineGap);
    placedTexts.push_back(p);
  }

  // A small picture rides on the line of the text to its left, just after that text's place.
  std::vector<PlacedElement> smallPictures;
  for (size_t i = 0; i < elements.size(); ++i) {
    const IconElement& e = elements[i];
    if (!visible(i) || e.kind != iconElementSmallPicture) continue;
    PlacedElement p{int(i + 1), e.kind, {e.left, e.top, e.width, std::min(e.height, metrics.lineHeight)}};
    for (PlacedElement& t : placedTexts) {
      const IconElement& te = elements[size_t(t.element - 1)];
      // Rows are matched by the defined tops, since stacking may already have moved the text. The
      // title never takes a picture, and the first match in stacking order wins.
      if (t.title || std::abs(te.top - e.top) > sameRow || te.left >= e.left) continue;
      p.rect.top = t.rect.top + (metrics.lineHeight - p.rect.height) / 2;
      p.rect.left = std::max(p.rect.left, t.rect.left + t.rect.width + pictureGap);
      break;
    }
    smallPictures.push_back(p);
  }

  for (size_t i = 0; i < elements.size(); ++i) {
    if (!visible(i)) continue;
    const IconElement& e = elements[i];
    auto own = [&](const PlacedElement& p) { return p.element == int(i + 1); };
    // The search cannot miss: the passes above placed an entry for every visible element of these
    // two kinds under the same conditions. Keep the conditions alike, or this would dereference
    // the end.
    if (isText(e.kind)) layout.placed.push_back(*std::find_if(placedTexts.begin(), placedTexts.end(), own));
    else if (e.kind == iconElementSmallPicture) layout.placed.push_back(*std::find_if(smallPictures.begin(), smallPictures.end(), own));
    else if (e.kind == iconElementPicture)
      layout.placed.push_back({int(i + 1), e.kind, {std::max(e.left, pictureInset), std::max(e.top, pictureInset), e.width, e.height}});
    else layout.placed.push_back({int(i + 1), e.kind, {e.left, e.top, e.width, e.height}});
  }

  int bottom = 0;
  // The button counts here with its defined top. One at top 10, 30 high, as the lowest element
  // gives a height of 48 and is then centred at top 9.
  for (const PlacedElement& p : layout.placed) bottom = std::max(bottom, bottomOf(p.rect));
  layout.height = std::max(bottom + itemPadding, 40);
  // The button stands in the middle of the item's height, whatever pushed the texts down.
  for (PlacedElement& p : layout.placed)
    if (p.kind == iconElementButton) p.rect.top = std::max(0, (layout.height - p.rect.height) / 2);
  return layout;
}

}  // namespace starsail::kit
