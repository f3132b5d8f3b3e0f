#include <gtest/gtest.h>

#include "state/app_state.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/payload.h"
#include "platform/kit/events.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/fake_server.h"

namespace starsail {
namespace {

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    // The program is up to date, so start-up opens no update window. The machine has no disk
    // probe: the environment check ends early, the next button stays disabled as while the
    // check runs, and its notice is cleared before each test looks at the boxes.
    test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
    bringUpProgram();
    fake::joinThreads();
    fake::kit().boxes.clear();
  }
  void TearDown() override {
    fake::joinThreads();
    mainWindow().window.destroy();
    exitCleanup();
  }
  MainWindow& w = mainWindow();
};

TEST_F(StartupTest, MainWindowComesUpWithItsLayout) {
  EXPECT_EQ(w.window.caption(), "星帆一键重装系统");
  EXPECT_EQ(w.window.rect().width, 640);
  EXPECT_EQ(w.window.rect().height, 450);
  EXPECT_TRUE(w.window.loaded());
  EXPECT_EQ(w.超级按钮EX_版本.caption(), "1.5.0.1");
  EXPECT_EQ(w.超级按钮EX_云.caption(), "成功连接服务器");  // the check's probe has answered by now
  EXPECT_EQ(w.超级按钮EX_状态.caption(), "状态：就绪");
  EXPECT_EQ(w.标签EX_下载进度.caption(), "0.00 %");
  EXPECT_TRUE(w.超级按钮EX_环境检测_下一步.disabled());
  EXPECT_FALSE(w.超级按钮EX_环境检测_重新检测.disabled());
  EXPECT_TRUE(w.单选框EX_环境检测.checked());
  EXPECT_EQ(w.选择夹EX_全局.value(), 1);
  EXPECT_EQ(w.选择夹EX_全局.itemText(5), "小工具");
  EXPECT_EQ(w.工具条EX1.itemText(3), "备份还原");
}

TEST_F(StartupTest, EveryControlSitsOnAnExistingParentAndPage) {
  for (const kit::ControlState& c : w.window.controls()) {
    if (c.parent.empty()) continue;
    kit::Control parent = w.window.control(c.parent);
    if (parent.kind() == kit::Kind::pageControl) {
      EXPECT_GE(c.page, 1) << c.name;
      EXPECT_LE(c.page, parent.itemCount()) << c.name;
    } else {
      EXPECT_EQ(c.page, 0) << c.name;
    }
  }
}

TEST_F(StartupTest, PreparationShowsQuestionMarksAndBuildsMenus) {
  const std::string question(payload("question.png"));
  ASSERT_FALSE(question.empty());
  EXPECT_EQ(question.substr(1, 3), "PNG");
  // Each status picture shows the question mark first; the environment check, which runs
  // after it in the preparation, then marks the row busy.
  const std::string busy(payload("busy.gif"));
  for (kit::Control c : {w.图片框EX8, w.图片框EX10, w.图片框EX9}) {
    std::vector<std::string> shown;
    for (const auto& [name, picture] : fake::kit().pictures)
      if (name == c.name()) shown.push_back(picture);
    ASSERT_GE(shown.size(), 2u) << c.name();
    EXPECT_EQ(shown[0], question) << c.name();
    EXPECT_EQ(shown[1], busy) << c.name();
  }

  const auto& more = appState().moreMenu.items();
  ASSERT_EQ(more.size(), 6u);
  EXPECT_EQ(more[0].text, "官方网址");
  EXPECT_TRUE(more[4].separator);
  EXPECT_EQ(more[5].text, "关于");
  EXPECT_EQ(appState().moreMenu.numbers()[0], 0xFF000000u);
  EXPECT_EQ(appState().trayMenu.items()[2].text, "主界面");
}

TEST_F(StartupTest, ExitQuestionDecidesWhetherTheWindowCloses) {
  fake::kit().answers = {2};
  w.窗口EX1.fire(kit::event::itemClick, kit::event::captionClose);
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].title, "温馨提示");
  EXPECT_EQ(fake::kit().boxes[0].text, "感谢您的使用，是否确认退出？");
  EXPECT_EQ(fake::kit().boxes[0].buttons, (std::vector<std::string>{"确定", "取消"}));
  EXPECT_TRUE(w.window.loaded());

  fake::kit().answers = {1};
  w.窗口EX1.fire(kit::event::itemClick, kit::event::captionClose);
  EXPECT_FALSE(w.window.loaded());
}

TEST_F(StartupTest, TrayExitClosesWithoutAQuestionAndMainShowsTheWindowAgain) {
  w.窗口EX1.fire(kit::event::itemClick, kit::event::captionMinimise);
  EXPECT_FALSE(w.window.visible());
  appState().trayMenu.chosen(3);
  EXPECT_TRUE(w.window.visible());
  appState().trayMenu.chosen(2);
  EXPECT_FALSE(w.window.loaded());
  EXPECT_TRUE(fake::kit().boxes.empty());
  ASSERT_EQ(fake::kit().shellNotices.size(), 1u);  // the icon was added, and is left to the shell
  EXPECT_EQ(fake::kit().shellNotices[0].operation, kit::tray_backend::ShellOperation::add);
}

TEST_F(StartupTest, WizardNextStepMovesToTheSystemList) {
  w.超级按钮EX_开始重装.fire(kit::event::click);
  EXPECT_EQ(w.选择夹EX_全局.value(), 2);
  w.超级按钮EX_环境检测_下一步.fire(kit::event::click);
  EXPECT_EQ(w.选择夹EX_一键重装.value(), 2);
  EXPECT_FALSE(w.单选框EX_环境检测.checked());
  EXPECT_TRUE(w.单选框EX_选择系统.checked());
  kit::userClicked(w.单选框EX_下载文件);
  EXPECT_EQ(w.选择夹EX_一键重装.value(), 3);
  EXPECT_TRUE(w.单选框EX_下载文件.checked());
  EXPECT_FALSE(w.单选框EX_选择系统.checked());
}

TEST_F(StartupTest, BackupPageWaitsForTheEnvironmentCheck) {
  w.选择夹EX_一键重装.setValue(3);
  w.工具条EX1.fire(kit::event::itemClick, 3);
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].title, "确认倒计时:");
  EXPECT_EQ(fake::kit().boxes[0].text, "正在对系统进行检测,马上就好,请稍等...");
  EXPECT_EQ(fake::kit().boxes[0].buttons, std::vector<std::string>{"我知道了"});
  EXPECT_EQ(fake::kit().boxes[0].countdownMs, 5000);
  EXPECT_EQ(w.选择夹EX_全局.value(), 2);
  EXPECT_EQ(w.选择夹EX_一键重装.value(), 1);
  EXPECT_TRUE(w.单选框EX_环境检测.checked());
  EXPECT_FALSE(w.单选框EX_下载文件.checked());
  EXPECT_EQ(w.超级列表框EX_磁盘分区列表.rowCount(), 0);  // the backup page was not filled

  w.超级按钮EX_环境检测_下一步.setDisabled(false);
  w.工具条EX1.fire(kit::event::itemClick, 3);
  EXPECT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(w.选择夹EX_全局.value(), 3);
  // Opening the page fills it: the search of its (here no) drives ends with the button enabled.
  fake::joinThreads();
  EXPECT_EQ(w.按钮EX_执行备份还原.caption(), "执行");
  EXPECT_FALSE(w.按钮EX_执行备份还原.disabled());
}

TEST_F(StartupTest, ExitCleanupFreesTheStateOnce) {
  appState().imageStoreRoot = "D:\\";
  appState().diskProbeOutput = "DISK: 1";
  ASSERT_TRUE(appState().taskInfo.build());
  exitCleanup();
  EXPECT_TRUE(appState().imageStoreRoot.empty());
  EXPECT_EQ(appState().taskInfo.data(), nullptr);
  EXPECT_TRUE(appState().moreMenu.items().empty());
  EXPECT_FALSE(appState().built);
  exitCleanup();  // a second run finds nothing to free
  EXPECT_FALSE(appState().built);
}

}  // namespace
}  // namespace starsail
