/*
 * Runs the program against a fake server and checks what it makes of the published version, change
 * log and links. Each test serves its files first and then calls start(), since start-up already
 * asks for the version. From there events are fired on the main, update and about windows, and the
 * outcome is read from control captions, the kit's list of loaded windows and the links handed to
 * the shell. The window models are shared by all tests, so captions and open windows have to be
 * reset between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/main_window.h"
#include "app/side_windows.h"
#include "app/startup.h"
#include "app/update_handlers.h"
#include "platform/kit/events.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/fake_server.h"
#include "util/codepage.h"

namespace starsail {
namespace {

class UpdateWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    // The window model outlives each test: start from the layout's empty fields.
    for (kit::Control field : {u.标签EX_当前版本, u.标签EX_最新版本, u.编辑框EX_更新日志}) field.setCaption("");
  }
  // Message boxes are kept here, so a test can look at the notices shown during start-up.
  void start() {
    bringUpProgram();
    fake::joinThreads();
  }
  // Threads are joined first, so that none is still working on a window or on the state while
  // these are torn down.
  void TearDown() override {
    fake::joinThreads();
    updateWindow().window.destroy();
    aboutWindow().window.destroy();
    mainWindow().window.destroy();
    exitCleanup();
  }
  // Counts every load since the kit was reset, so opening the same window twice gives 2.
  int loads(const char* window) {
    const auto& loaded = fake::kit().loadedWindows;
    return int(std::count(loaded.begin(), loaded.end(), window));
  }
  MainWindow& w = mainWindow();
  UpdateWindow& u = updateWindow();
};

TEST_F(UpdateWindowsTest, TheSameVersionOpensNothingAtStartUp) {
  test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  start();
  EXPECT_EQ(loads("updateWindow"), 0);
}

TEST_F(UpdateWindowsTest, ADifferentVersionOpensTheFilledWindowAtStartUp) {
  // The trailing line break alone makes this a different version: the text is compared as served,
  // and the label below shows it with the break.
  test::serve("/Daruze/starsail/updata.ini", "1.5.0.1\r\n");
  // The log is served in code page 936 and expected as UTF-8 in the edit box, which covers the
  // conversion.
  test::serve("/Daruze/starsail/updatalog.txt", toCodePage936("1. 修复下载\r\n2. 更快"));
  start();
  EXPECT_EQ(loads("updateWindow"), 1);
  EXPECT_EQ(u.window.parent, nullptr);
  EXPECT_EQ(u.标签EX_当前版本.caption(), "1.5.0.1");
  EXPECT_EQ(u.标签EX_最新版本.caption(), "1.5.0.1\r\n");
  EXPECT_EQ(u.编辑框EX_更新日志.caption(), "1. 修复下载\r\n2. 更快");
  for (const auto& box : fake::kit().boxes) EXPECT_NE(box.text, "连接服务器失败，无法获取最新版本！");
}

TEST_F(UpdateWindowsTest, WithoutTheServerTheWindowSaysSoAndTheCheckStillRuns) {
  // Nothing is served, so the version request gets no answer.
  start();
  EXPECT_EQ(loads("updateWindow"), 1);
  const auto& boxes = fake::kit().boxes;
  EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                          [](const auto& box) { return box.text == "连接服务器失败，无法获取最新版本！"; }));
  EXPECT_EQ(u.标签EX_最新版本.caption(), "");
  // The single ping shows that the environment check went on after the failed request.
  EXPECT_EQ(fake::machine().pings.size(), 1u);
}

TEST_F(UpdateWindowsTest, TheDownloadButtonOpensOnlyAWebLink) {
  test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  start();
  u.按钮EX_更新.fire(kit::event::click);  // no link published
  test::serve("/Daruze/starsail/updataurl.txt", "C:\\Windows\\system32\\calc.exe");
  u.按钮EX_更新.fire(kit::event::click);
  EXPECT_TRUE(fake::machine().shellOpened.empty());
  test::serve("/Daruze/starsail/updataurl.txt", "http://dl.example/StarSail.exe\r\n");
  u.按钮EX_更新.fire(kit::event::click);
  // One entry after three clicks: the missing link and the local path opened nothing, and the line
  // break was cut from the web link.
  EXPECT_EQ(fake::machine().shellOpened, std::vector<std::string>{"http://dl.example/StarSail.exe"});
}

// The window offers the download only for a version that differs from ours; each opening
// starts from nothing offered, so a case after one with the button shown finds it hidden.
TEST_F(UpdateWindowsTest, TheDownloadIsOfferedOnlyForADifferentVersion) {
  // Start-up sees our own version and opens no window, so each case below does its own opening.
  test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  start();
  struct Case {
    const char* name;
    const char* serverVersion;  // nullptr: the server does not answer
    bool offered;
    const char* hint;
  };
  const Case cases[] = {
      {"a newer version", "1.6.0.0", true, ""},
      {"our version", "1.5.0.1", false, newestVersionText},
      {"ours with a line break", "1.5.0.1\r\n", true, ""},
      {"no answer", nullptr, false, ""},
      {"an older version", "1.4.0.0", true, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Served answers stay in place from case to case, so the case without an answer has to erase
    // the previous one.
    if (k.serverVersion) test::serve("/Daruze/starsail/updata.ini", k.serverVersion);
    else fake::machine().httpAnswers.erase(test::serverUrl("/Daruze/starsail/updata.ini"));
    w.超级按钮EX_版本.fire(kit::event::versionClick);
    fake::joinThreads();
    ASSERT_TRUE(u.window.loaded());
    EXPECT_EQ(u.按钮EX_更新.visible(), k.offered);
    EXPECT_EQ(u.标签EX_版本提示.caption(), k.hint);
    // Closed here so that the next click goes through a full opening again.
    u.window.destroy();
  }
}

TEST_F(UpdateWindowsTest, VersionButtonMenuAndAbout) {
  test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  start();
  w.超级按钮EX_版本.fire(kit::event::versionClick);
  fake::joinThreads();
  EXPECT_EQ(loads("updateWindow"), 1);
  // Opened from the version button, the window belongs to the main window; from the menu, further
  // down, it has no parent.
  EXPECT_EQ(u.window.parent, &w.window);
  EXPECT_EQ(u.标签EX_最新版本.caption(), "1.5.0.1");
  u.window.destroy();

  appState().moreMenu.chosen(3);  // 版本更新
  fake::joinThreads();
  EXPECT_EQ(loads("updateWindow"), 2);
  EXPECT_EQ(u.window.parent, nullptr);

  // Menu numbers count from 1 and include the separator: it is items()[4], number 5, which makes
  // the entry after it number 6.
  appState().moreMenu.chosen(6);  // 关于
  EXPECT_EQ(loads("aboutWindow"), 1);
  EXPECT_EQ(aboutWindow().标签EX_版本.caption(), "V1.5.0.1");
  aboutWindow().图片框EX2.fire(kit::event::labelClick);
  EXPECT_FALSE(aboutWindow().window.loaded());
}

// The about window says what a build cannot do: a development build (no deployer's files, or
// the test stand-ins) reinstalls nothing; a release without the DOS files but with the agent
// reinstalls from WIM and ESD images only.
TEST_F(UpdateWindowsTest, TheAboutWindowSaysWhatTheBuildCannotDo) {
  start();
  struct Case {
    const char* what;
    std::function<void()> payloads;
    std::string caption;
  } cases[] = {
      {"the test build's stand-ins", [] {}, "开发版：不含引导组件，无法重装"},
      {"the deployer's files and the agent",
       [] {
         fake::setPayload("smldr", "\xEB\x3E loader");
         // The space after \x8B is needed: D is a hex digit and would otherwise be read as part of
         // the escape.
         fake::setPayload("smdos.ima", "\x1F\x8B DOS image");
         fake::setPayload("StarSailAgent-x86.exe", "MZ agent");
       },
       ""},
      {"the agent without the DOS files",
       [] {
         fake::removePayload("smldr");
         fake::removePayload("smdos.ima");
         fake::setPayload("StarSailAgent-x64.exe", "MZ agent");
       },
       "不含DOS引导组件：只能安装WIM/ESD镜像"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::resetPayloads();
    c.payloads();
    appState().moreMenu.chosen(6);  // 关于
    EXPECT_EQ(aboutWindow().标签EX_构建.caption(), c.caption);
    aboutWindow().window.destroy();
  }
  fake::resetPayloads();
}

TEST_F(UpdateWindowsTest, ShareOpensThePublishedWebLinkOnly) {
  test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  start();
  w.超级按钮EX_分享.fire(kit::event::click);  // nothing published
  test::serve("/Daruze/starsail/share.txt", "cmd.exe /c format c:");
  w.超级按钮EX_分享.fire(kit::event::click);
  EXPECT_TRUE(fake::machine().shellOpened.empty());
  test::serve("/Daruze/starsail/share.txt", "https://share.example/starsail");
  w.超级按钮EX_分享.fire(kit::event::click);
  // The command served before was not opened; only the https link reaches the shell.
  EXPECT_EQ(fake::machine().shellOpened, std::vector<std::string>{"https://share.example/starsail"});
}

}  // namespace
}  // namespace starsail
