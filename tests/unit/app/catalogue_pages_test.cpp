/*
 * Runs the program's start-up on fakes of the machine, the window kit and the server, then fires
 * control events and checks the lists, the page selectors, the requests made and the links opened.
 * Both fixtures join the worker threads before a test body starts, and the tests join again after
 * events that start a load. One fixture scripts the server before start-up; the other scripts
 * nothing, so the lists come up empty. The window object is shared between tests, which is why
 * TearDown clears the lists and resets the page selectors.
 */
#include <gtest/gtest.h>

#include "app/catalogue_handlers.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/kit/events.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/fake_server.h"
#include "util/codepage.h"

namespace starsail {
namespace {

// One catalogue record: eight fields split by "|", the key last. Field seven, 安装, is the item's
// button.
std::string item(const std::string& key) { return "p|名称|说明|大小|版本|s|安装|" + key; }

class CataloguePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    // The answers must be in place before bringUpProgram, because start-up already requests the
    // version file and the system list.
    test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
    // Two records joined by "||". The second key ends in "\r\n" on purpose: the download test
    // looks for those two bytes in the request.
    test::serve("/Daruze/starsail/systemlist.txt", toCodePage936(item("win7_x64") + "||" + item("winxp_sp3\r\n")));
    test::serve("/Daruze/starsail/bibei.txt", toCodePage936(item("http://dl.example/qq.exe")));
    test::serve("/Daruze/starsail/tools.txt", toCodePage936(item("http://dl.example/cpuz.zip")));
    bringUpProgram();
    fake::joinThreads();
  }
  void TearDown() override {
    // Workers are joined before the window goes, so none of them can still be filling a list while
    // it is destroyed.
    fake::joinThreads();
    mainWindow().window.destroy();
    exitCleanup();
    // A leftover item could spoil the next test's count, for instance where a list is expected to
    // hold 0.
    for (kit::Control list : {w.图标列表框EX_系统列表, w.图标列表框EX_必备软件, w.图标列表框EX_小工具}) list.clearIconItems();
    w.选择夹EX_全局.setValue(1);  // the main window outlives the test: leave it as the layout has it
    w.选择夹EX_一键重装.setValue(1);
  }
  MainWindow& w = mainWindow();
};

TEST_F(CataloguePagesTest, StartUpLoadsTheSystemListAndItsButtonStartsTheDownload) {
  ASSERT_EQ(w.图标列表框EX_系统列表.iconItemCount(), 2);
  w.单选框EX_选择系统.setChecked(true);
  // The first number is the item, counted from 1, and the second the field clicked. Field 3 must
  // select nothing; field 7 below is the button.
  w.图标列表框EX_系统列表.fire(kit::event::itemClick, 2, 3);  // not the button
  EXPECT_TRUE(appState().selectedSystem.empty());

  w.标签EX_下载路径.setCaption("D:\\");  // the probe is not scripted here, so no store root was chosen
  w.图标列表框EX_系统列表.fire(kit::event::itemClick, 2, 7);
  fake::joinThreads();
  // The key as published goes to the resolver, percent-encoded.
  ASSERT_FALSE(fake::machine().httpExchanges.empty());
  // back() is the latest request, so the resolver's must come last. "\r\n" shows up as %0D%0A; a
  // trimmed key would fail here.
  EXPECT_NE(fake::machine().httpExchanges.back().path.find("u=winxp_sp3%0D%0A.undefined."), std::string::npos)
      << fake::machine().httpExchanges.back().path;
  // Starting the download turns the wizard to step 3, and the radio checked by hand above gives
  // way to that step's own.
  EXPECT_EQ(w.选择夹EX_一键重装.value(), 3);
  EXPECT_FALSE(w.单选框EX_选择系统.checked());
  EXPECT_TRUE(w.单选框EX_下载文件.checked());
}

TEST_F(CataloguePagesTest, SoftwarePageLoadsOnceAfterASuccessfulProbe) {
  ASSERT_EQ(w.超级按钮EX_云.caption(), "成功连接服务器");
  w.工具条EX1.fire(kit::event::itemClick, 4);
  fake::joinThreads();
  EXPECT_EQ(w.选择夹EX_全局.value(), 4);
  ASSERT_EQ(w.图标列表框EX_必备软件.iconItemCount(), 1);
  // Opening the page again must neither add the record a second time nor ask the server again:
  // still 1 item and 1 request.
  w.工具条EX1.fire(kit::event::itemClick, 4);
  fake::joinThreads();
  EXPECT_EQ(w.图标列表框EX_必备软件.iconItemCount(), 1);
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/bibei.txt")), 1);

  w.图标列表框EX_必备软件.fire(kit::event::itemClick, 1, 7);
  EXPECT_EQ(fake::machine().shellOpened, std::vector<std::string>{"http://dl.example/qq.exe"});
}

TEST_F(CataloguePagesTest, ToolPageAfterAFailedProbeShowsAnEmptyList) {
  // Start-up's probe succeeded, so its verdict is overwritten by hand. The server would still
  // answer, hence 0 requests proves that the load was skipped rather than tried and failed.
  w.超级按钮EX_云.setCaption("服务器连接失败");
  w.工具条EX1.fire(kit::event::itemClick, 5);
  fake::joinThreads();
  EXPECT_EQ(w.选择夹EX_全局.value(), 5);
  EXPECT_EQ(w.图标列表框EX_小工具.iconItemCount(), 0);
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/tools.txt")), 0);

  // The skipped load must not count as done: with the good verdict back, the same button fills the
  // list.
  w.超级按钮EX_云.setCaption("成功连接服务器");
  w.工具条EX1.fire(kit::event::itemClick, 5);
  fake::joinThreads();
  ASSERT_EQ(w.图标列表框EX_小工具.iconItemCount(), 1);
  w.图标列表框EX_小工具.fire(kit::event::itemClick, 1, 7);
  EXPECT_EQ(fake::machine().shellOpened, std::vector<std::string>{"http://dl.example/cpuz.zip"});
}

// The second check probes the network again but finds the system list filled, so it keeps the 2
// items and sends no second request for them.
TEST_F(CataloguePagesTest, RecheckRunsOnANewThreadAndKeepsTheFilledList) {
  w.超级按钮EX_环境检测_重新检测.fire(kit::event::click);
  fake::joinThreads();
  EXPECT_EQ(w.图标列表框EX_系统列表.iconItemCount(), 2);
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/systemlist.txt")), 1);
  // The start-up's update check, then the network probe of each of the two checks.
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/updata.ini")), 3);
}

// Started with the server down: each empty list gives way to its page's notice and "重新加载",
// which loads the list once the server is back.
class EmptyCataloguePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    bringUpProgram();
    fake::joinThreads();
  }
  void TearDown() override {
    fake::joinThreads();
    mainWindow().window.destroy();
    exitCleanup();
    for (kit::Control list : {w.图标列表框EX_系统列表, w.图标列表框EX_必备软件, w.图标列表框EX_小工具}) list.clearIconItems();
    w.选择夹EX_全局.setValue(1);
    w.选择夹EX_一键重装.setValue(1);
  }
  // Kept out of SetUp so that a test decides when the server comes back, after it has looked at
  // the empty pages.
  void serveEverything() {
    test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
    test::serve("/Daruze/starsail/systemlist.txt", toCodePage936(item("win7_x64") + "||" + item("winxp_sp3")));
    test::serve("/Daruze/starsail/bibei.txt", toCodePage936(item("http://dl.example/qq.exe")));
    test::serve("/Daruze/starsail/tools.txt", toCodePage936(item("http://dl.example/cpuz.zip")));
  }
  MainWindow& w = mainWindow();
};

// One row per list page, so that the three pages go through the same steps. The Control members
// are copies that still act on the window's own controls.
struct PageControls {
  const char* name;
  void (*open)();  // nullptr: the system list, loaded by the check
  kit::Control list, notice, retry;
  const char* noServer;
  int items;  // once the server is back
};

TEST_F(EmptyCataloguePagesTest, EachEmptyListSaysWhyAndLoadsAgainFromItsButton) {
  ASSERT_EQ(w.超级按钮EX_云.caption(), "服务器连接失败");
  const PageControls pages[] = {
      {"系统列表", nullptr, w.图标列表框EX_系统列表, w.标签EX_系统列表提示, w.按钮EX_系统列表重试,
       "无法连接服务器，未能获取系统列表。\r\n请检查网络后点击“重新加载”。", 2},
      {"必备软件", openSoftwarePage, w.图标列表框EX_必备软件, w.标签EX_必备软件提示, w.按钮EX_必备软件重试,
       "无法连接服务器，未能获取软件列表。\r\n请检查网络后点击“重新加载”。", 1},
      {"小工具", openToolPage, w.图标列表框EX_小工具, w.标签EX_小工具提示, w.按钮EX_小工具重试,
       "无法连接服务器，未能获取工具列表。\r\n请检查网络后点击“重新加载”。", 1},
  };
  // First pass, with the server down. The system list has no open step because start-up's check
  // has already tried to load it, so its notice is up.
  for (const PageControls& p : pages) {
    SCOPED_TRACE(p.name);
    if (p.open) {
      // Before the page is opened nothing stands in the list's place.
      EXPECT_FALSE(p.notice.visible());
      p.open();
      fake::joinThreads();
    }
    EXPECT_EQ(p.list.iconItemCount(), 0);
    EXPECT_FALSE(p.list.visible());
    EXPECT_TRUE(p.notice.visible());
    EXPECT_EQ(p.notice.caption(), p.noServer);
    EXPECT_TRUE(p.retry.visible());
  }
  // An unreachable server is no malformed list: no failure message.
  for (const auto& box : fake::kit().boxes) EXPECT_EQ(box.text.find("列表失败"), std::string::npos) << box.text;

  serveEverything();
  // Second pass. The test leaves the failed verdict in 超级按钮EX_云 as it is, so the button itself has
  // to get past it.
  for (const PageControls& p : pages) {
    SCOPED_TRACE(p.name);
    p.retry.fire(kit::event::click);
    fake::joinThreads();
    EXPECT_EQ(p.list.iconItemCount(), p.items);
    EXPECT_TRUE(p.list.visible());
    EXPECT_FALSE(p.notice.visible());
    EXPECT_FALSE(p.retry.visible());
  }
}

TEST_F(EmptyCataloguePagesTest, AServerWithNothingToReadIsToldApartFromNoServer) {
  // This address now answers, but with an empty body, which must give a different notice from the
  // one for an unreachable server.
  test::serve("/Daruze/starsail/systemlist.txt", "");
  w.按钮EX_系统列表重试.fire(kit::event::click);
  fake::joinThreads();
  EXPECT_EQ(w.标签EX_系统列表提示.caption(), "服务器暂未提供可用的系统列表。\r\n请稍后点击“重新加载”。");
  EXPECT_TRUE(w.按钮EX_系统列表重试.visible());

  // A first record without eight fields: the failure message, and the same notice.
  test::serve("/Daruze/starsail/systemlist.txt", toCodePage936("a|b|c"));
  w.按钮EX_系统列表重试.fire(kit::event::click);
  fake::joinThreads();
  EXPECT_EQ(w.图标列表框EX_系统列表.iconItemCount(), 0);
  EXPECT_EQ(w.标签EX_系统列表提示.caption(), "服务器暂未提供可用的系统列表。\r\n请稍后点击“重新加载”。");
  // The list stays hidden as long as it has no items, leaving its place to the notice.
  EXPECT_FALSE(w.图标列表框EX_系统列表.visible());
}

}  // namespace
}  // namespace starsail
