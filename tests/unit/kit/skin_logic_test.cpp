// The renderer's pure rules: scaling to the display's density, the countdown caption, the
// frames of an animated picture, the tab order and the icon list's item layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/kit/column_width.h"
#include "platform/kit/countdown_caption.h"
#include "platform/kit/dpi_scale.h"
#include "platform/kit/frame_clock.h"
#include "platform/kit/icon_item_layout.h"
#include "platform/kit/message_box.h"
#include "platform/kit/path_ellipsis.h"
#include "platform/kit/reading_order.h"
#include "platform/kit/window_placement.h"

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

TEST(ColumnWidth, TheLayoutWidthScaledOrTheCaptionWithItsMargins) {
  // The partition list's "盘符" (30 layout pixels) in a 12-pixel font is 24 pixels wide at 100 %
  // and 36 at 150 %: with 4 pixels (6 at 150 %) on each side it needs 32 and 48, more than the
  // 30 and 45 of the layout. "类型" in a 55-pixel column keeps the layout's width.
  struct Case { int layoutWidth, captionWidth, dpi, expected; };
  for (const Case& c : std::vector<Case>{{30, 24, 96, 32}, {30, 36, 144, 48}, {55, 24, 96, 55}, {55, 36, 144, 83},
                                         {30, 0, 96, 30}, {30, -5, 144, 45}, {90, 96, 120, 113}, {90, 110, 120, 120}})
    EXPECT_EQ(columnWidth(c.layoutWidth, c.captionWidth, c.dpi), c.expected)
        << c.layoutWidth << ", caption " << c.captionWidth << " at " << c.dpi;
  // The seven columns of the partition list, each caption two glyphs, fit its 320 pixels (less
  // the border) at both densities.
  const int layout[] = {30, 30, 55, 55, 55, 55, 30};
  for (int dpi : {96, 144}) {
    int total = 0;
    for (int width : layout) total += columnWidth(width, scaledLength(24, dpi), dpi);
    EXPECT_LE(total, scaledLength(320, dpi) - 2) << dpi;
  }
}

TEST(ColumnWidth, ColumnsWidenToTheirTextsAndTheSpaciousOnesGiveItBack) {
  // The partition list at 100 %: "264.24GB" needs 62 pixels in its 55-pixel column; the empty
  // label column (its caption needs 32) gives back what the row would lack.
  const int widths[] = {32, 32, 55, 55, 55, 55, 32};
  const int needed[] = {20, 32, 60, 32, 62, 56, 32};
  EXPECT_EQ(fitColumns(widths, needed, 318), (std::vector<int>{32, 32, 60, 44, 62, 56, 32}));
  // Narrower still: the spare room is taken evenly once two columns have as much to give.
  EXPECT_EQ(fitColumns(widths, needed, 300), (std::vector<int>{23, 32, 60, 35, 62, 56, 32}));
  // Room enough: every column keeps its width or widens.
  EXPECT_EQ(fitColumns(widths, needed, 400), (std::vector<int>{32, 32, 60, 55, 62, 56, 32}));
  // Nothing to spare: the columns keep what they need and the list scrolls.
  const int tight[] = {40, 40};
  EXPECT_EQ(fitColumns(tight, tight, 50), (std::vector<int>{40, 40}));
  EXPECT_TRUE(fitColumns({}, {}, 100).empty());
}

TEST(WindowPlacement, CentredOnTheWindowAndInsideTheWorkArea) {
  const Rect screen{0, 0, 1280, 1024};
  struct Case { Rect over; int width, height; Rect expected; };
  for (const Case& c : std::vector<Case>{
           {{50, 50, 640, 450}, 376, 288, {182, 131, 376, 288}},          // the update window on the main window
           {{50, 50, 640, 450}, 440, 200, {150, 175, 440, 200}},          // the about window
           {{1000, 800, 640, 450}, 376, 288, {904, 736, 376, 288}},       // main window half off the screen's corner
           {{-300, -100, 640, 450}, 376, 288, {0, 0, 376, 288}},          // ... and off the other corner
           {{0, 0, 1280, 1024}, 1500, 1200, {0, 0, 1500, 1200}},          // larger than the work area: its top left
           {{1380, 40, 640, 450}, 376, 288, {904, 121, 376, 288}},        // the main window on another monitor, this area
       }) {
    const Rect r = centredOn(c.over, c.width, c.height, screen);
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.width, r.height}),
              std::vector<int>({c.expected.left, c.expected.top, c.expected.width, c.expected.height}))
        << c.over.left << "," << c.over.top;
  }
  // A work area that does not start at the origin (a taskbar on the left or on top).
  const Rect r = centredOn({0, 0, 200, 100}, 376, 288, {60, 30, 1220, 994});
  EXPECT_EQ(std::make_pair(r.left, r.top), std::make_pair(60, 30));
}

TEST(PathEllipsis, CutInTheMiddleKeepingTheDriveAndTheLastFolder) {
  // Widths in characters: "…" counts as one.
  auto charsAtMost = [](size_t limit) {
    return [limit](const std::string& text) {
      size_t chars = 0;
      for (unsigned char byte : text) chars += (byte & 0xC0) != 0x80;
      return chars <= limit;
    };
  };
  const std::string deep = "D:\\StarSail\\Downloads\\Systems\\Images\\";
  struct Case { std::string path; size_t limit; std::string shown; };
  for (const Case& c : std::vector<Case>{
           {deep, 40, deep},
           {deep, 30, "D:\\StarSail\\…\\Images\\"},              // as many leading folders as fit
           {deep, 31, "D:\\StarSail\\Downloads\\…\\Images\\"},
           {deep, 5, "D:\\…\\Images\\"},                           // the shortest form; the caller cuts its end
           {"D:\\StarSail\\Systems\\win7.gho", 22, "D:\\StarSail\\…\\win7.gho"},  // a file's name kept too
           {"D:\\Images\\", 5, "D:\\Images\\"},                    // no middle folder: whole
           {"", 0, ""},
       })
    EXPECT_EQ(shortenPath(c.path, charsAtMost(c.limit)), c.shown) << c.path << " in " << c.limit;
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

TEST(IconItemLayout, PicturesKeepTheSystemListsMargin) {
  // The software list puts its picture at 2,2 and the tool list at 1,1; the system list at 5,5.
  for (auto [left, top] : {std::pair{2, 2}, {1, 1}, {5, 5}, {9, 7}}) {
    IconElement elements[8];
    std::copy(std::begin(systemElements), std::end(systemElements), elements);
    elements[0].left = left, elements[0].top = top;
    const ItemLayout item = layoutIconItem(elements, std::vector<bool>(8, true), 640, {17, 20});
    const Rect& picture = item.placed[0].rect;
    EXPECT_EQ(std::make_pair(picture.left, picture.top), std::make_pair(std::max(left, 5), std::max(top, 5)));
    EXPECT_GE(item.height, picture.top + picture.height + itemPadding) << "the picture's margin below it too";
  }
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
