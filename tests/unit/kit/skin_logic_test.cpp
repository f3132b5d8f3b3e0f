// The renderer's pure rules: scaling to the display's density, the countdown caption, the
// frames of an animated picture, the tab order and the icon list's item layout.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/countdown_caption.h"
#include "platform/kit/dpi_scale.h"
#include "platform/kit/frame_clock.h"
#include "platform/kit/icon_item_layout.h"
#include "platform/kit/message_box.h"
#include "platform/kit/reading_order.h"

namespace starsail::kit {
namespace {

TEST(DpiScale, LengthsAtCommonDensities) {
  struct Case { int length, dpi, expected; };
  for (const Case& c : std::vector<Case>{{640, 96, 640}, {640, 144, 960}, {33, 144, 50}, {1, 120, 1}, {3, 120, 4},
                                         {-3, 144, -5}, {0, 192, 0}, {450, 192, 900}})
    EXPECT_EQ(scaledLength(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
  EXPECT_EQ(unscaledLength(960, 144), 640);
  EXPECT_EQ(unscaledLength(50, 0), 50);  // no density known: left as it is
}

TEST(DpiScale, NeighboursStillTouchAfterScaling) {
  // The status bar's buttons sit edge to edge; at 150 % a lone width would round 95 to 143 and
  // 125 to 188 and open a gap after the first.
  const Rect row[] = {{0, 1, 95, 26}, {95, 1, 125, 26}, {220, 1, 125, 26}, {345, 1, 119, 26}};
  for (int dpi : {120, 144, 168}) {
    for (size_t i = 0; i + 1 < std::size(row); ++i) {
      const Rect a = scaledRect(row[i], dpi), b = scaledRect(row[i + 1], dpi);
      EXPECT_EQ(a.left + a.width, b.left) << "buttons " << i << " and " << i + 1 << " at " << dpi;
      EXPECT_EQ(a.top, b.top);
      EXPECT_EQ(a.height, b.height);
    }
  }
  const Rect window = scaledRect({50, 50, 640, 450}, 144);
  EXPECT_EQ(window.left, 75);
  EXPECT_EQ(window.width, 960);
  EXPECT_EQ(window.height, 675);
}

TEST(CountdownCaption, ShownOnTheConfirmingButton) {
  EXPECT_EQ(countdownCaption("确定", 5), "确定 (5)");
  EXPECT_EQ(countdownCaption("确认执行", 15), "确认执行 (15)");
  EXPECT_EQ(countdownCaption("我知道了", 0), "我知道了");
  struct Case { int ms, seconds; };
  for (const Case& c : std::vector<Case>{{5000, 5}, {15000, 15}, {4001, 5}, {1, 1}, {0, 0}, {-20, 0}})
    EXPECT_EQ(countdownSeconds(c.ms), c.seconds) << c.ms;
}

TEST(FrameClock, TwelveFramesOfEightyMilliseconds) {
  const FrameClock busy(std::vector<int>(12, 80));
  struct Case { long long elapsed; int frame, untilNext; };
  for (const Case& c : std::vector<Case>{{0, 0, 80}, {79, 0, 1}, {80, 1, 80}, {500, 6, 60}, {959, 11, 1}, {960, 0, 80},
                                         {960 * 1000 + 170, 2, 70}})
    EXPECT_EQ(std::make_pair(busy.frameAt(c.elapsed), busy.msUntilNext(c.elapsed)), std::make_pair(c.frame, c.untilNext))
        << c.elapsed << " ms";
}

TEST(FrameClock, StillPicturesAndBrokenDelays) {
  const FrameClock still({0});
  EXPECT_EQ(still.frameAt(12345), 0);
  EXPECT_EQ(still.msUntilNext(12345), 0);  // nothing to animate
  // Delays of 0 and 10 ms as some files carry them: shown for the default time instead.
  const FrameClock broken({0, 10, 50});
  EXPECT_EQ(broken.delayOf(0), defaultFrameMs);
  EXPECT_EQ(broken.delayOf(1), defaultFrameMs);
  EXPECT_EQ(broken.delayOf(2), 50);
  EXPECT_EQ(broken.frameAt(150), 1);
  EXPECT_EQ(broken.frameAt(249), 2);
}

TEST(ReadingOrder, RowsTopToBottomThenLeftToRight) {
  // The check page's buttons and a label listed out of order, and two controls whose tops
  // differ by a few pixels but share a row (the system drive's label and value).
  const Rect rects[] = {
      {334, 216, 120, 40},  // 0 next
      {168, 216, 120, 40},  // 1 re-check
      {448, 139, 184, 24},  // 2 value, two pixels higher
      {385, 141, 60, 24},   // 3 its label
      {32, 11, 88, 26},     // 4 heading
  };
  EXPECT_EQ(readingOrder(rects), (std::vector<size_t>{4, 3, 2, 1, 0}));
}

TEST(BoxKind, PictureFollowsTheButtonsUnlessGiven) {
  MessageBoxRequest notice;
  notice.buttons = {"我知道了"};
  EXPECT_EQ(shownKind(notice), BoxKind::info);
  MessageBoxRequest question;
  question.buttons = {"确定", "取消"};
  EXPECT_EQ(shownKind(question), BoxKind::question);
  question.kind = BoxKind::warning;
  EXPECT_STREQ(boxPictureName(shownKind(question)), "box_warning.png");
  EXPECT_STREQ(boxPictureName(BoxKind::error), "box_error.png");
  EXPECT_STREQ(boxPictureName(BoxKind::info), "box_info.png");
}

// The system list's elements as the catalogue defines them.
const IconElement systemElements[] = {
    {5, 5, 5, 100, 70, 0, 4},     {0, 120, 2, 420, 130, 0, 0}, {0, 120, 50, 420, 100, 1, 0}, {0, 120, 16, 420, 100, 0, 0},
    {0, 120, 33, 60, 20, 0, 0},   {1, 175, 27, 100, 20, 0, 0}, {2, 532, 25, 80, 30, 1, 4},   {6, 650, 0, 200, 30, 0, 0},
};

bool intersects(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

TEST(IconItemLayout, TextsNeverCoverEachOther) {
  const ItemLayout item = layoutIconItem(systemElements, std::vector<bool>(8, true), 640, {17, 20});
  std::vector<int> numbers;
  for (const PlacedElement& p : item.placed) numbers.push_back(p.element);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));  // the key (kind 6) is never shown
  for (const PlacedElement& a : item.placed)
    for (const PlacedElement& b : item.placed)
      if (a.element < b.element && a.kind != iconElementPicture && b.kind != iconElementPicture)
        EXPECT_FALSE(intersects(a.rect, b.rect)) << "elements " << a.element << " and " << b.element;
  const PlacedElement& title = item.placed[1];
  EXPECT_TRUE(title.title);
  EXPECT_EQ(title.rect.height, 20);
  EXPECT_EQ(title.rect.left + title.rect.width, 532 - itemPadding);  // stops before the button
  EXPECT_EQ(item.placed[2].lines, wrappedLines);                      // the flagged description wraps
  // The small picture rides on the line of the text to its left (element 5), after its place.
  EXPECT_EQ(item.placed[5].rect.top + item.placed[5].rect.height / 2, item.placed[4].rect.top + 17 / 2);
  EXPECT_GT(item.placed[5].rect.left, item.placed[4].rect.left + item.placed[4].rect.width);
  EXPECT_EQ(item.placed[4].rect.width, 60);
  // The item holds all it shows, and the button stands in its middle.
  for (const PlacedElement& p : item.placed) EXPECT_LE(p.rect.top + p.rect.height, item.height) << p.element;
  EXPECT_EQ(item.placed[6].rect.top, (item.height - 30) / 2);
}

TEST(IconItemLayout, EmptyTextsTakeNoLine) {
  std::vector<bool> shown(8, true);
  shown[3] = false;  // element 4 has no text
  const ItemLayout item = layoutIconItem(systemElements, shown, 640, {17, 20});
  for (const PlacedElement& p : item.placed) EXPECT_NE(p.element, 4);
  const ItemLayout full = layoutIconItem(systemElements, std::vector<bool>(8, true), 640, {17, 20});
  EXPECT_LT(item.placed[3].rect.top, full.placed[4].rect.top);  // element 5 moved up into the free line
}

}  // namespace
}  // namespace starsail::kit
