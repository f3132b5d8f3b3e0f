// mainWindow's navigation: the toolbar, the wizard's steps and their radios, the caption's menu
// button, the menus' items and the status bar's buttons.
#include <functional>
#include <string>
#include <vector>

#include "app/menus.h"
#include "download/page/download_page.h"
#include "platform/kit/events.h"
#include "platform/threads.h"
#include "state/settings.h"
#include "tests/unit/app/running_program.h"

namespace starsail::test {
namespace {

using Texts = std::vector<std::string>;

// Each test here begins with the program already started; start() comes after the base fixture's
// own preparation.
class NavigationTest : public RunningProgram {
 protected:
  void SetUp() override {
    RunningProgram::SetUp();
    start();
  }
};

// One press of a toolbar button and what should follow. The opened links are compared as a whole
// list, so an extra one fails too.
struct ToolbarCase {
  const char* name;
  int button;
  const char* cloud;  // the connectivity probe's verdict
  int page;           // of 选择夹EX_全局 afterwards (it starts on 1)
  Texts opened;
};

// Buttons 0 and 6 lie just outside the valid range 1 to 5 and must change nothing. Button 3 has
// its case among the wizard's steps below.
TEST_F(NavigationTest, ToolbarButtonsOpenTheirPagesAndLoadOnlyAfterASuccessfulProbe) {
  const ToolbarCase cases[] = {
      {"主页 opens the official site", 1, "成功连接服务器", 1, {settings().officialSiteUrl}},
      {"一键重装 shows the wizard", 2, "成功连接服务器", 2, {}},
      {"系统必备 after a failed probe", 4, "服务器连接失败", 4, {}},
      {"小工具 after a failed probe", 5, "服务器连接失败", 5, {}},
      {"no button 0", 0, "成功连接服务器", 1, {}},
      {"no button 6", 6, "成功连接服务器", 1, {}},
  };
  for (const ToolbarCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from page 1, so an expected page of 1 means that the button did not turn
    // the page.
    w.选择夹EX_全局.setValue(1);
    // The handlers read the probe's verdict from this caption, so setting it is enough to play a
    // failed probe.
    w.超级按钮EX_云.setCaption(c.cloud);
    // The record of opened links grows across cases and has to be emptied before each press.
    fake::machine().shellOpened.clear();
    w.工具条EX1.fire(kit::event::itemClick, c.button);
    fake::joinThreads();
    EXPECT_EQ(w.选择夹EX_全局.value(), c.page);
    EXPECT_EQ(fake::machine().shellOpened, c.opened);
    EXPECT_EQ(w.图标列表框EX_必备软件.iconItemCount(), 0);
    EXPECT_EQ(w.图标列表框EX_小工具.iconItemCount(), 0);
    EXPECT_TRUE(fake::kit().boxes.empty());
  }
  // Counted over all the cases together: neither list was requested, since pages 4 and 5 were
  // opened only after a failed verdict.
  EXPECT_EQ(requestsOf(serverUrl("/Daruze/starsail/bibei.txt")), 0);
  EXPECT_EQ(requestsOf(serverUrl("/Daruze/starsail/tools.txt")), 0);
}

// 主页 opens the site, so it never stands for the home page; the program's name on the banner
// leads home from any page instead.
TEST_F(NavigationTest, TheProgramsNameLeadsHomeAnd主页StandsForNoPage) {
  // Page 0 means that the button stands for no page; buttons 2 to 5 stand for the page of their
  // own number.
  EXPECT_EQ(w.工具条EX1.itemPage(1), 0);
  for (int button = 2; button <= 5; ++button) EXPECT_EQ(w.工具条EX1.itemPage(button), button) << button;
  // Starting away from page 1 makes the return to it visible.
  for (int page : {2, 3, 5}) {
    w.选择夹EX_全局.setValue(page);
    fake::machine().shellOpened.clear();
    w.窗口EX1.fire(kit::event::itemClick, kit::event::captionBrand);
    EXPECT_EQ(w.选择夹EX_全局.value(), 1) << "from page " << page;
    EXPECT_TRUE(fake::machine().shellOpened.empty());
    EXPECT_TRUE(fake::kit().boxes.empty());
  }
}

// turn is a std::function because most cases capture the test's window, which a plain function
// pointer could not do.
struct StepCase {
  const char* name;
  std::function<void()> turn;
  int step;  // the wizard's page afterwards
};

// Whoever turns the wizard's page, the radio of the step shown is the one checked.
TEST_F(NavigationTest, TheStepRadiosAlwaysMarkTheWizardsPage) {
  const StepCase cases[] = {
      {"radio 选择系统 clicked", [&] { kit::userClicked(w.单选框EX_选择系统); }, 2},
      {"its name 下载文件 clicked", [&] { w.标签EX5.fire(kit::event::labelClick); }, 3},
      {"its name 环境检测 clicked", [&] { w.标签EX4.fire(kit::event::labelClick); }, 1},
      {"下一步", [&] { w.超级按钮EX_环境检测_下一步.fire(kit::event::click); }, 2},
      {"备份还原 while the check runs", [&] { w.工具条EX1.fire(kit::event::itemClick, 3); }, 1},
      {"the connection readout", [&] { w.超级按钮EX_云.fire(kit::event::click); }, 1},
      {"the engine readout", [&] { w.超级按钮EX_云加速.fire(kit::event::click); }, 1},
      {"a worker thread", [&] { startThread([] { mainWindow().选择夹EX_一键重装.setValue(3); }); }, 3},
      {"a download started without a system", [&] {
         appState().selectedSystem.clear();
         startImageDownload();
       }, 2},
  };
  // In step order, so radios[n - 1] belongs to step n.
  const kit::Control radios[] = {w.单选框EX_环境检测, w.单选框EX_选择系统, w.单选框EX_下载文件};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    w.选择夹EX_全局.setValue(1);
    // Gives 2 for step 1, 3 for step 2 and 1 for step 3, so the start is never the expected step
    // and a turn that does nothing fails.
    w.选择夹EX_一键重装.setValue(c.step % 3 + 1);  // start from another step
    c.turn();
    // Needed above all for the worker thread's case, where the page is turned off the test's own
    // thread.
    fake::joinThreads();
    EXPECT_EQ(w.选择夹EX_一键重装.value(), c.step);
    // Checks the other two radios as well, so two marked at once would fail.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(radios[n - 1].checked(), n == c.step) << "radio " << n;
  }
}

// The menu's place is worked out from the window's position at each press, not remembered from the
// first one.
TEST_F(NavigationTest, TheMenuButtonPopsUpMoreMenuBesideTheWindowWhereItIs) {
  w.窗口EX1.fire(kit::event::itemClick, kit::event::captionMenu);
  w.window.movedTo(200, 120);  // the user dragged it
  w.窗口EX1.fire(kit::event::itemClick, kit::event::captionMenu);
  // A reference to the kit's own record, so the size check after the later clicks sees any menu
  // added by them.
  const auto& menus = fake::kit().menus;
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].items, (Texts{"官方网址", "使用方法", "版本更新", "交流反馈", "", "关于"}));
  EXPECT_FALSE(menus[0].atCursor);
  // The window starts at 50, 50 and the menu stands 565 right and 25 down, at 615, 75. After the
  // drag to 200, 120 it is 765, 145.
  EXPECT_EQ(std::pair(menus[0].x, menus[0].y), std::pair(50 + 565, 50 + 25));
  EXPECT_EQ(std::pair(menus[1].x, menus[1].y), std::pair(200 + 565, 120 + 25));

  // Numbers that match no caption button must open no menu, hide nothing and ask nothing.
  for (int notAButton : {0, 4}) w.窗口EX1.fire(kit::event::itemClick, notAButton);
  EXPECT_EQ(menus.size(), 2u);
  EXPECT_TRUE(w.window.visible());
  EXPECT_TRUE(fake::kit().boxes.empty());
}

struct MenuCase {
  const char* name;
  void (*handler)(int item, int eventKind);
  // Counted from 1 with the separator included: 交流反馈 is 4, the separator 5, 关于 6, and 7 is past
  // the end.
  int item;
  // Only menuChosen may act; the cases with 13 and 0 name a real item and must still open nothing.
  int eventKind;
  Texts opened;
};

// 版本更新, 关于 and 退出 have tests of their own (update windows, exit).
TEST_F(NavigationTest, MenuItemsOpenTheirLinksOnlyWhenChosen) {
  const Settings& links = settings();
  const MenuCase cases[] = {
      {"官方网址", onMoreMenuItem, 1, kit::event::menuChosen, {links.officialSiteUrl}},
      {"使用方法", onMoreMenuItem, 2, kit::event::menuChosen, {links.usageGuideUrl}},
      {"交流反馈", onMoreMenuItem, 4, kit::event::menuChosen, {links.feedbackPageUrl}},
      {"the separator", onMoreMenuItem, 5, kit::event::menuChosen, {}},
      {"past the last item", onMoreMenuItem, 7, kit::event::menuChosen, {}},
      {"an event other than chosen", onMoreMenuItem, 1, 13, {}},
      {"tray 官方网址", onTrayMenuItem, 1, kit::event::menuChosen, {links.officialSiteUrl}},
      {"tray: an event other than chosen", onTrayMenuItem, 2, 0, {}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake::machine().shellOpened.clear();
    c.handler(c.item, c.eventKind);
    EXPECT_EQ(fake::machine().shellOpened, c.opened);
  }
  // Tray item 2 is 退出, so a handler that ignored the event kind would have ended the program. The
  // window is still loaded, and no other window was opened.
  EXPECT_TRUE(w.window.loaded());
  EXPECT_TRUE(fake::kit().loadedWindows == Texts{"mainWindow"});
}

TEST_F(NavigationTest, SupportOpensTheChatLink) {
  w.超级按钮EX_在线客服.fire(kit::event::click);
  // The address comes from the settings, and comparing the whole list shows that one click opens
  // one link.
  EXPECT_EQ(fake::machine().shellOpened, Texts{settings().supportChatUrl});
}

}  // namespace
}  // namespace starsail::test
