/*
 * Exercises the kit's controls through their model alone, without showing a window. The fixture
 * builds a fresh WindowModel from one static layout for each test, and window.control(name) hands
 * out Control handles onto shared state, so what one handle sets a later lookup reads back. Rows,
 * columns, items and elements are numbered from one; a write outside the range is dropped and a
 * read there gives an empty text. The pop-up menu test stands apart and needs no window.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/kit/control.h"
#include "platform/kit/events.h"
#include "platform/kit/image_group.h"
#include "platform/kit/popup_menu.h"
#include "platform/kit/window.h"

namespace starsail::kit {
namespace {

// The number after the parent's name is the page: radioA and radioB share page 1 and form one
// group, radioOther on page 2 forms another. A final true starts a radio checked. The bar
// separates captions, giving two pages and three toolbar buttons.
const ControlSpec testControls[] = {
    {"pages", Kind::pageControl, "", 0, 0, 0, 100, 100, "一|二"},
    {"list", Kind::reportList, "pages", 1, 0, 0, 50, 50, ""},
    {"icons", Kind::iconList, "pages", 2, 0, 0, 50, 50, ""},
    {"radioA", Kind::radio, "pages", 1, 0, 0, 10, 10, "A", false, true},
    {"radioB", Kind::radio, "pages", 1, 0, 0, 10, 10, "B"},
    {"radioOther", Kind::radio, "pages", 2, 0, 0, 10, 10, "C", false, true},
    {"combo", Kind::comboBox, "pages", 1, 0, 0, 10, 10, ""},
    {"tools", Kind::toolbar, "", 0, 0, 0, 100, 40, "甲|乙|丙"},
};

class ControlModelTest : public ::testing::Test {
 protected:
  WindowModel window{WindowSpec{"test", "测试", 0, 0, 200, 200}, testControls};
};

TEST_F(ControlModelTest, ReportListCellsAreAddressedFromOne) {
  Control list = window.control("list");
  list.addColumn(80, "分区");
  list.addColumn(60, "大小");
  EXPECT_EQ(list.appendRow(), 1);
  list.setCell(1, 1, "1.1");
  list.setCell(1, 2, "20GB");
  // Only two columns and one row exist here, so neither write may grow the list.
  list.setCell(1, 3, "beyond the columns");  // ignored
  list.setCell(2, 1, "no such row");         // ignored
  EXPECT_EQ(list.rowCount(), 1);
  EXPECT_EQ(list.cell(1, 1), "1.1");
  EXPECT_EQ(list.cell(1, 2), "20GB");
  EXPECT_EQ(list.cell(1, 3), "");
  EXPECT_EQ(list.cell(0, 1), "");
}

TEST_F(ControlModelTest, IconListItemsKeepElementTextsAndPictures) {
  Control icons = window.control("icons");
  EXPECT_EQ(icons.iconItemCount(), 0);
  // The returned number is what later calls name the element by: 1 is the picture, 2 the button
  // caption.
  EXPECT_EQ(icons.defineElement(5, 5, 5, 100, 70, 0, 4), 1);
  EXPECT_EQ(icons.defineElement(2, 532, 25, 80, 30, 1, 4), 2);
  ImageGroup group;
  const int picture = group.add("PNGBYTES");
  EXPECT_EQ(picture, 1);
  EXPECT_EQ(icons.appendIconItem(), 1);
  icons.setElementPicture(1, 1, group, picture);
  icons.setElementText(1, 2, "立即安装");
  icons.setElementText(7, 2, "no such item");  // ignored
  EXPECT_EQ(icons.iconItemCount(), 1);
  EXPECT_EQ(icons.elementText(1, 2), "立即安装");
  EXPECT_EQ(icons.elementText(1, 8), "");
  // The item holds the picture's bytes, not its number in the group. The vector counts from zero,
  // while the pictures are keyed by element number.
  EXPECT_EQ(icons.state()->iconItems[0].pictures.at(1), "PNGBYTES");
  EXPECT_EQ(group.picture(2), "");
}

TEST_F(ControlModelTest, ToolbarButtonsEachKeepTheirPicture) {
  Control tools = window.control("tools");
  tools.setItemPicture(2, "PNG-2");
  tools.setItemPicture(3, "PNG-3");
  tools.setItemPicture(4, "no such button");  // ignored
  tools.setItemPicture(0, "no such button");
  EXPECT_EQ(tools.itemPicture(1), "");
  EXPECT_EQ(tools.itemPicture(2), "PNG-2");
  EXPECT_EQ(tools.itemPicture(3), "PNG-3");
  EXPECT_EQ(tools.itemPicture(4), "");
  EXPECT_EQ(tools.picture(), "");  // the toolbar's own picture is not a button's
  EXPECT_FALSE(window.control("combo").primary());
  window.control("combo").setPrimary(true);
  EXPECT_TRUE(window.control("combo").primary());
}

TEST_F(ControlModelTest, ClickingARadioChecksItAndUnchecksItsSiblingsOnly) {
  int clicks = 0;
  window.control("radioB").on(event::click, [&](int, int) { ++clicks; });
  // A user's click must both move the check mark within the group and run the click routine once.
  userClicked(window.control("radioB"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(window.control("radioB").checked());
  EXPECT_FALSE(window.control("radioA").checked());
  EXPECT_TRUE(window.control("radioOther").checked());  // another page, another group
}

TEST_F(ControlModelTest, PageControlStartsOnPageOneAndComboOnNoItem) {
  EXPECT_EQ(window.control("pages").value(), 1);
  EXPECT_EQ(window.control("pages").itemText(2), "二");
  Control combo = window.control("combo");
  // Zero means nothing is chosen, because items count from one.
  EXPECT_EQ(combo.value(), 0);
  combo.addItem("快速");
  combo.addItem("高");
  combo.setValue(2);
  EXPECT_EQ(combo.itemText(combo.value()), "高");
}

TEST_F(ControlModelTest, PropertiesSetFromWorkersAreSeenByReaders) {
  Control list = window.control("list");
  list.addColumn(10, "c");
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      // Four threads append 250 rows each to one list; an append not guarded as a whole could lose
      // rows and end below 1000.
      for (int i = 0; i < 250; ++i) list.appendRow();
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(list.rowCount(), 1000);
}

TEST(PopupMenu, ChosenReportsItemAndKindButNeverASeparator) {
  PopupMenu menu;
  std::vector<std::pair<int, int>> seen;
  menu.setUp([&](int item, int kind) { seen.emplace_back(item, kind); }, standardMenuNumbers);
  menu.addItem("官方网址");
  menu.addItem("", true);
  menu.addItem("关于");
  // The separator takes number 2, so the last item is 3. Neither the separator nor 9, past the
  // end, may reach the routine.
  menu.chosen(3);
  menu.chosen(2);
  menu.chosen(9);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 14}}));
  EXPECT_EQ(menu.numbers()[2], 25u);
}

}  // namespace
}  // namespace starsail::kit
