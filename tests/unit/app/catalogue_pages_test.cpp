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

std::string item(const std::string& key) { return "p|名称|说明|大小|版本|s|安装|" + key; }

class CataloguePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
    test::serve("/Daruze/starsail/systemlist.txt", toCodePage936(item("win7_x64") + "||" + item("winxp_sp3\r\n")));
    test::serve("/Daruze/starsail/bibei.txt", toCodePage936(item("http://dl.example/qq.exe")));
    test::serve("/Daruze/starsail/tools.txt", toCodePage936(item("http://dl.example/cpuz.zip")));
    bringUpProgram();
    fake::joinThreads();
  }
  void TearDown() override {
    fake::joinThreads();
    mainWindow().window.destroy();
    exitCleanup();
    for (kit::Control list : {w.图标列表框EX_系统列表, w.图标列表框EX_必备软件, w.图标列表框EX_小工具}) list.clearIconItems();
    w.选择夹EX_全局.setValue(1);  // the main window outlives the test: leave it as the layout has it
    w.选择夹EX_一键重装.setValue(1);
  }
  MainWindow& w = mainWindow();
};

TEST_F(CataloguePagesTest, StartUpLoadsTheSystemListAndItsButtonStartsTheDownload) {
  ASSERT_EQ(w.图标列表框EX_系统列表.iconItemCount(), 2);
  w.单选框EX_选择系统.setChecked(true);
  w.图标列表框EX_系统列表.fire(kit::event::itemClick, 2, 3);  // not the button
  EXPECT_TRUE(appState().selectedSystem.empty());

  w.标签EX_下载路径.setCaption("D:\\");  // the probe is not scripted here, so no store root was chosen
  w.图标列表框EX_系统列表.fire(kit::event::itemClick, 2, 7);
  fake::joinThreads();
  // The key as published goes to the resolver, percent-encoded.
  ASSERT_FALSE(fake::machine().httpExchanges.empty());
  EXPECT_NE(fake::machine().httpExchanges.back().path.find("u=winxp_sp3%0D%0A.undefined."), std::string::npos)
      << fake::machine().httpExchanges.back().path;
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
  w.工具条EX1.fire(kit::event::itemClick, 4);
  fake::joinThreads();
  EXPECT_EQ(w.图标列表框EX_必备软件.iconItemCount(), 1);
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/bibei.txt")), 1);

  w.图标列表框EX_必备软件.fire(kit::event::itemClick, 1, 7);
  EXPECT_EQ(fake::machine().shellOpened, std::vector<std::string>{"http://dl.example/qq.exe"});
}

TEST_F(CataloguePagesTest, ToolPageAfterAFailedProbeShowsAnEmptyList) {
  w.超级按钮EX_云.setCaption("服务器连接失败");
  w.工具条EX1.fire(kit::event::itemClick, 5);
  fake::joinThreads();
  EXPECT_EQ(w.选择夹EX_全局.value(), 5);
  EXPECT_EQ(w.图标列表框EX_小工具.iconItemCount(), 0);
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/tools.txt")), 0);

  w.超级按钮EX_云.setCaption("成功连接服务器");
  w.工具条EX1.fire(kit::event::itemClick, 5);
  fake::joinThreads();
  ASSERT_EQ(w.图标列表框EX_小工具.iconItemCount(), 1);
  w.图标列表框EX_小工具.fire(kit::event::itemClick, 1, 7);
  EXPECT_EQ(fake::machine().shellOpened, std::vector<std::string>{"http://dl.example/cpuz.zip"});
}

TEST_F(CataloguePagesTest, RecheckRunsOnANewThreadAndKeepsTheFilledList) {
  w.超级按钮EX_环境检测_重新检测.fire(kit::event::click);
  fake::joinThreads();
  EXPECT_EQ(w.图标列表框EX_系统列表.iconItemCount(), 2);
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/systemlist.txt")), 1);
  // The start-up's update check, then the network probe of each of the two checks.
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/updata.ini")), 3);
}

}  // namespace
}  // namespace starsail
