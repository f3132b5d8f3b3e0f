/*
 * Drives the download page through its start, its buttons and its timer, then checks the labels,
 * the message boxes, the engine's calls and the recorded hand-overs. A start asks the resolver for
 * the image's address, sends a HEAD to the image's server and only then creates and starts an
 * engine task. From there each tick reads the report set for that task, shows it, and hands the
 * finished image over. Boxes, engine calls and hand-overs pile up within one test, so a test that
 * starts more than once either clears the boxes or expects the whole list.
 */
#include <gtest/gtest.h>

#include <future>

#include "download/page/download_page.h"
#include "download/url_parts.h"
#include "platform/files.h"
#include "platform/kit/events.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/unit/download/download_page_fixture.h"

namespace starsail::test {
namespace {

using Calls = std::vector<std::string>;

// The missing choice is caught before any network request: the box appears, the page switches back
// to the list and the exchange log stays empty.
TEST_F(DownloadPageTest, WithoutAChosenSystemTheWizardGoesBackToTheList) {
  appState().selectedSystem.clear();
  startAndResolve();
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].title, "提示:");
  EXPECT_EQ(fake::kit().boxes[0].text, "未选择要安装的操作系统，正在返回到操作系统选择界面...");
  EXPECT_EQ(fake::kit().boxes[0].buttons, Calls{"确定"});
  EXPECT_EQ(fake::kit().boxes[0].countdownMs, 6000);
  EXPECT_EQ(w.选择夹EX_一键重装.value(), 2);
  EXPECT_TRUE(w.单选框EX_选择系统.checked());
  EXPECT_TRUE(fake::machine().httpExchanges.empty());
}

// The key holds a blank, Chinese characters, a slash and an ampersand, so a missing escape would
// show up in the path: the blank must become %20, the slash %2F and the ampersand %26.
TEST_F(DownloadPageTest, ResolverIsAskedOffTheUserInterfaceThreadWithTheKeyEncoded) {
  appState().selectedSystem = "Win7 旗舰/x&y";
  // The page's start is called directly below, because the test has to look at the page while the
  // worker still waits for its answer.
  std::promise<void> release = holdServer();
  startImageDownload();
  // The start has returned while the resolver has not answered yet.
  EXPECT_EQ(w.标签EX_状态.caption(), "正在获取链接...");
  EXPECT_EQ(w.选择夹EX_一键重装.value(), 3);
  EXPECT_TRUE(w.单选框EX_下载文件.checked());
  EXPECT_TRUE(engine->calls.empty());
  // The release has to come before the join: a worker still held by the server would never end.
  release.set_value();
  fake::joinThreads();

  const HttpExchangeRequest& asked = fake::machine().httpExchanges.at(0);
  const std::string prefix = "/v/down.php?u=Win7%20%E6%97%97%E8%88%B0%2Fx%26y.undefined.";
  // The size is asserted first so that the prefix and the three letters after it can be cut out
  // exactly. Those letters are checked for their range only, not for a fixed value.
  ASSERT_EQ(asked.path.size(), prefix.size() + 3);
  EXPECT_EQ(asked.path.substr(0, prefix.size()), prefix);
  for (char letter : asked.path.substr(prefix.size())) EXPECT_TRUE(letter >= 'a' && letter <= 'z') << asked.path;
  EXPECT_EQ(asked.host, urlHost(settings().resolverBaseUrl));
  EXPECT_EQ(asked.verb, "GET");
  // The resolver's redirect is read, not followed: the next request is the image's HEAD.
  EXPECT_EQ(fake::machine().httpExchanges.at(1).verb, "HEAD");
  EXPECT_EQ(fake::machine().httpExchanges.at(1).host, "img.example");
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1"}));
}

// After the resolver's answer the selected system no longer holds the key but the resolved
// address. The file name comes from the decoded fname, so Win7%20x64.GHO is shown and saved with a
// plain blank.
TEST_F(DownloadPageTest, ResolvedImageBecomesAStartedTask) {
  startAndResolve();
  AppState& state = appState();
  EXPECT_EQ(state.currentTaskId, 1);
  EXPECT_EQ(state.selectedSystem, location);
  EXPECT_EQ(state.taskParam.szTaskUrl(), location);
  EXPECT_EQ(state.taskParam.szFilename(), "Win7 x64.GHO");
  EXPECT_EQ(state.taskParam.szSavePath(), pathForLibraries("D:\\"));
  EXPECT_TRUE(state.taskParam.DisableAutoRename());
  EXPECT_TRUE(state.taskParam.IsResume());
  EXPECT_FALSE(state.taskParam.IsOnlyOriginal());
  EXPECT_EQ(w.标签EX_系统名称.caption(), "Win7 x64.GHO");
  EXPECT_EQ(w.时钟1.value(), 500);
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1"}));
  ASSERT_FALSE(logLines().empty());
  EXPECT_NE(logLines().back().find("download started: " + location), std::string::npos);
}

TEST_F(DownloadPageTest, EachTickShowsTheStateAndTheFigures) {
  startAndResolve();
  // A report lists the state, the fail code, the total bytes, the bytes done, the fraction done
  // and the speed in bytes per second. In the second row 1500000 / 1024 is cut to 1464 KB/S,
  // 1961453568 bytes are 1870.59 MB, and 0.4567 gives 45.67 % but a bar of 45. The rows with 1023
  // and 1024 bytes per second mark the edge between 0 and 1 KB/S.
  struct Case {
    fake::FakeXlTask report;
    const char* status;
    int timer;
    const char* speed;
    const char* percent;
    const char* total;
    const char* done;
    int bar;
  } cases[] = {
      {{5, 0, 0, 0, 0.0f, 0}, "发送请求", 500, "0 KB/S", "0.00 %", "0.00 MB", "0.00 MB", 0},
      {{3, 0, 4294967296, 1961453568, 0.4567f, 1500000}, "下载中", 500, "1464 KB/S", "45.67 %", "4096.00 MB",
       "1870.59 MB", 45},
      {{2, 0, 4294967296, 2147483648, 0.5f, 0}, "已暂停", 500, "0 KB/S", "50.00 %", "4096.00 MB", "2048.00 MB", 50},
      {{6, 0, 4294967296, 2147483648, 0.5f, 1023}, "结束请求", 500, "0 KB/S", "50.00 %", "4096.00 MB", "2048.00 MB",
       50},
      {{9, 0, 4294967296, 2147483648, 0.5f, 1024}, "结束请求", 500, "1 KB/S", "50.00 %", "4096.00 MB", "2048.00 MB",
       50},
      {{1, 0, 4294967296, 2147483648, 0.5f, 0}, "已取消", 0, "0 KB/S", "50.00 %", "4096.00 MB", "2048.00 MB", 50},
  };
  // The rows run in order on one page and one task, so a label that a tick leaves alone still
  // shows the row before.
  for (const Case& c : cases) {
    // The timer is set again for each row, so the 0 expected for the cancelled state can only come
    // from that row's own tick.
    w.时钟1.setValue(500);
    tick(c.report);
    EXPECT_EQ(w.标签EX_状态.caption(), c.status) << c.report.stat;
    EXPECT_EQ(w.时钟1.value(), c.timer) << c.report.stat;
    EXPECT_EQ(w.标签EX_速度.caption(), c.speed);
    EXPECT_EQ(w.标签EX_下载进度.caption(), c.percent);
    EXPECT_EQ(w.标签EX_文件大小.caption(), c.total);
    EXPECT_EQ(w.标签EX_已下载.caption(), c.done);
    EXPECT_EQ(w.进度条EX_下载进度.value(), c.bar);
  }
  EXPECT_TRUE(handOvers.empty());
}

// A new start never shows the figures of the download before it, even when it fails at once.
TEST_F(DownloadPageTest, ANewStartShowsNoOldFigures) {
  startAndResolve();
  // Four ticks at the same speed are needed before a remaining time appears. Half of 4096 MB is
  // left, and 2048 MB at 30 MB per second is 68 whole seconds, shown as 1:08.
  for (int i = 0; i < 4; ++i) tick({3, 0, 4294967296, 2147483648, 0.5f, 30 << 20});
  EXPECT_EQ(w.标签EX_剩余时间.caption(), "剩余时间：1:08");
  EXPECT_EQ(w.标签EX_速度.caption(), "30.00 MB/S");
  // The second start fails at the resolver, before there is a new task whose figures could
  // overwrite the old ones. The empty labels must therefore come from the start itself.
  resolverReachable = false;
  startAndResolve();
  EXPECT_EQ(w.标签EX_状态.caption(), "获取链接失败");
  EXPECT_EQ(w.标签EX_系统名称.caption(), "");
  EXPECT_EQ(w.标签EX_下载进度.caption(), "0.00 %");
  EXPECT_EQ(w.标签EX_文件大小.caption(), "0.00 MB");
  EXPECT_EQ(w.标签EX_已下载.caption(), "0.00 MB");
  EXPECT_EQ(w.标签EX_速度.caption(), "0 KB/S");
  EXPECT_EQ(w.标签EX_剩余时间.caption(), "");
  EXPECT_EQ(w.进度条EX_下载进度.value(), 0);
  EXPECT_TRUE(w.按钮EX_暂停下载.disabled());
  EXPECT_TRUE(w.按钮EX_取消下载.disabled());
}

// The buttons can be pressed only when they can act; a task that does not move reads 0.
TEST_F(DownloadPageTest, ButtonsAreEnabledOnlyWhenTheyCanAct) {
  // While the resolver is held there is no engine task to pause, yet the start can still be given
  // up. Once the task runs, both buttons can act.
  std::promise<void> release = holdServer();
  startImageDownload();  // resolving: only a cancel can act
  EXPECT_TRUE(w.按钮EX_暂停下载.disabled());
  EXPECT_FALSE(w.按钮EX_取消下载.disabled());
  release.set_value();
  fake::joinThreads();
  EXPECT_FALSE(w.按钮EX_暂停下载.disabled());
  EXPECT_FALSE(w.按钮EX_取消下载.disabled());
  tick({2, 0, 100, 50, 0.5f, 65536});  // paused, with the speed it last measured
  EXPECT_EQ(w.标签EX_速度.caption(), "0 KB/S");
  // The same 65536 bytes per second that read 0 while paused now read 64 KB/S, so it is the state
  // that decides whether the measured speed is shown.
  tick({3, 0, 100, 50, 0.5f, 65536});
  EXPECT_EQ(w.标签EX_速度.caption(), "64 KB/S");
  w.按钮EX_取消下载.fire(kit::event::click);
  EXPECT_EQ(w.标签EX_速度.caption(), "0 KB/S");
  EXPECT_TRUE(w.按钮EX_暂停下载.disabled());
  EXPECT_TRUE(w.按钮EX_取消下载.disabled());

  // A start after a cancel has to enable the buttons again, or the new task could not be
  // controlled.
  startAndResolve();
  EXPECT_FALSE(w.按钮EX_暂停下载.disabled());
  // State 4 is completion: nothing is left to pause or cancel, and the 4096 bytes per second still
  // reported are shown as 0.
  tick({4, 0, 3, 3, 1.0f, 4096});
  EXPECT_EQ(w.标签EX_速度.caption(), "0 KB/S");
  EXPECT_TRUE(w.按钮EX_暂停下载.disabled());
  EXPECT_TRUE(w.按钮EX_取消下载.disabled());
}

// When the query fails, the second report must not reach the page even though it says complete.
// The labels keep the last good figures, and the timer stays at 500 so that a later tick can ask
// again.
TEST_F(DownloadPageTest, AFailedQueryChangesNothing) {
  startAndResolve();
  tick({3, 0, 100, 50, 0.5f, 2048});
  engine->queriesFail = true;
  tick({4, 0, 100, 100, 1.0f, 0});
  EXPECT_EQ(w.标签EX_状态.caption(), "下载中");
  EXPECT_EQ(w.进度条EX_下载进度.value(), 50);
  EXPECT_EQ(w.时钟1.value(), 500);
}

TEST_F(DownloadPageTest, CompletionHandsTheImageOverOnce) {
  startAndResolve();
  tick({3, 0, 3, 3, 1.0f, 0});  // the bar reaches 100 before the engine reports completion
  ASSERT_EQ(handOvers.size(), 1u);
  const HandOverCall& call = handOvers[0];
  EXPECT_EQ(call.bootPartition, "C:");
  EXPECT_EQ(call.systemDrive, "C:");
  EXPECT_EQ(call.targetDrive, "C:");
  EXPECT_EQ(call.imagePath, "D:\\Win7 x64.GHO");
  EXPECT_EQ(call.diskInterface, "SATA");
  EXPECT_EQ(call.bootModule, 1);
  // A second full bar and then the real completion both arrive after the hand-over. They may
  // update the label and stop the timer, but a second hand-over would ask for the reinstall twice.
  tick({3, 0, 3, 3, 1.0f, 0});
  tick({4, 0, 3, 3, 1.0f, 0});
  EXPECT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(w.标签EX_状态.caption(), "下载完毕");
  EXPECT_EQ(w.时钟1.value(), 0);
}

// Here no full bar comes before the completion, so a single tick has to do everything. The folder
// has no trailing backslash and one is put before the name; it also exists afterwards, although
// the test only set the caption.
TEST_F(DownloadPageTest, CompletionInOneTickStopsTheTimerAndHandsOver) {
  w.标签EX_下载路径.setCaption("D:\\Images");
  startAndResolve();
  tick({4, 0, 3, 3, 1.0f, 0});
  EXPECT_EQ(w.时钟1.value(), 0);
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(handOvers[0].imagePath, "D:\\Images\\Win7 x64.GHO");
  EXPECT_TRUE(folderExists("D:\\Images"));
}

TEST_F(DownloadPageTest, AFailedTaskShowsItsReason) {
  startAndResolve();
  // Codes 2 and 4 have a wording of their own, while 404 is put into the text as the server's
  // status. The log keeps the bare number in every case.
  struct Case {
    int failCode;
    const char* reason;
  } cases[] = {{2, "无法连接下载服务器"}, {4, "磁盘空间不足"}, {404, "服务器返回错误 404"}};
  for (const Case& c : cases) {
    fake::kit().boxes.clear();
    startAndResolve();
    // State 1 stands for both a cancel and a failure. The non-zero fail code makes it a failure
    // here, with a box and a reason.
    tick({1, c.failCode, 3, 1, 0.3f, 0});
    EXPECT_EQ(w.标签EX_状态.caption(), "下载失败");
    EXPECT_EQ(w.时钟1.value(), 0);
    ASSERT_EQ(fake::kit().boxes.size(), 1u) << c.failCode;
    EXPECT_NE(fake::kit().boxes[0].text.find(c.reason), std::string::npos) << fake::kit().boxes[0].text;
    EXPECT_NE(logLines().back().find("fail code " + std::to_string(c.failCode)), std::string::npos);
  }
  EXPECT_TRUE(handOvers.empty());
}

// The engine is told to stop the task before it is told to delete it. A cancel is the user's own
// wish, so no box follows.
TEST_F(DownloadPageTest, CancelStopsTheTaskAndTheTimer) {
  startAndResolve();
  tick({3, 0, 3, 1, 0.3f, 0});
  w.按钮EX_取消下载.fire(kit::event::click);
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1", "stop 1", "delete 1"}));
  EXPECT_EQ(w.时钟1.value(), 0);
  EXPECT_EQ(w.标签EX_状态.caption(), "已取消");
  EXPECT_TRUE(fake::kit().boxes.empty());
}

// The caption changes with the click itself, without waiting for a tick. Resuming starts task 1
// again instead of creating a new one, so the download is continued under the same id.
TEST_F(DownloadPageTest, PauseTwiceResumes) {
  startAndResolve();
  w.按钮EX_暂停下载.fire(kit::event::click);
  EXPECT_EQ(w.按钮EX_暂停下载.caption(), "继续");
  w.按钮EX_暂停下载.fire(kit::event::click);
  EXPECT_EQ(w.按钮EX_暂停下载.caption(), "暂停");
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1", "stop 1", "start 1"}));
}

// The old task is stopped and deleted before the next one is created, so two tasks never run side
// by side. The page then follows task 2, and the bar no longer shows the first task's progress.
TEST_F(DownloadPageTest, ANewStartStopsThePreviousTask) {
  startAndResolve();
  tick({3, 0, 3, 1, 0.3f, 0});
  startAndResolve();
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1", "stop 1", "delete 1", "create 2", "start 2"}));
  EXPECT_EQ(appState().currentTaskId, 2);
  EXPECT_EQ(w.进度条EX_下载进度.value(), 0);
}

// The three bytes written here agree with the size the server announces. Answer 1 is the first
// button, which installs the file as it is, without any engine call.
TEST_F(DownloadPageTest, AnImageAlreadyThereIsOfferedForInstallation) {
  writeFile("D:\\Win7 x64.GHO", "abc");
  fake::kit().answers = {1};
  startAndResolve();
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].title, "提示");
  EXPECT_EQ(fake::kit().boxes[0].text, "您选择的系统已经下载完成，点击确定开始安装系统。");
  EXPECT_EQ(fake::kit().boxes[0].buttons, (Calls{"开始安装", "取消安装"}));
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(handOvers[0].imagePath, "D:\\Win7 x64.GHO");
  EXPECT_TRUE(engine->calls.empty());

  // Answer 2 declines the installation, and the start goes on to download the image under the same
  // name. The count stays at one because the earlier hand-over is still in the list.
  fake::kit().answers = {2};
  startAndResolve();
  EXPECT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1"}));
  EXPECT_EQ(appState().taskParam.szFilename(), "Win7 x64.GHO");
}

// The check found that the DOS hand-off could not be staged here: a Ghost image is not
// downloaded for nothing (the resolver names its kind); the words are the check's.
TEST_F(DownloadPageTest, NoGhostImageIsDownloadedWhileTheCheckSaysTheHandOffCannotBeStaged) {
  appState().reinstallRefusal = "当前为开发版本，未包含系统重装所需的引导文件，无法执行此操作！";
  startAndResolve();
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].text, "本机无法安装此镜像：" + appState().reinstallRefusal);
  EXPECT_EQ(w.标签EX_状态.caption(), "无法安装");
  EXPECT_TRUE(engine->calls.empty());
}

// Without a folder there is nowhere to save to, so the start ends before the resolver is asked.
TEST_F(DownloadPageTest, AnEmptyDownloadFolderIsRefused) {
  w.标签EX_下载路径.setCaption("");
  startAndResolve();
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_NE(fake::kit().boxes[0].text.find("下载路径"), std::string::npos);
  EXPECT_TRUE(fake::machine().httpExchanges.empty());
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(DownloadPageTest, AnUnusableResolverAnswerIsAFailure) {
  // Each row breaks one thing the page needs. The second row carries an fname in another header,
  // which must not pass for a Location. The fourth has a proper Location, but its name of two dots
  // leaves no usable file name.
  struct Case {
    const char* what;
    std::string headers;
    bool reachable;
  } cases[] = {
      {"unreachable", "", false},
      {"no Location", "HTTP/1.1 302 Found\r\nX: fname=a.GHO&size=1\r\n\r\n", true},
      {"no fname", "HTTP/1.1 302 Found\r\nLocation: http://h/a.GHO\r\n\r\n", true},
      {"name of dots", "HTTP/1.1 302 Found\r\nLocation: http://h/a?fname=..&size=1\r\n\r\n", true},
      {"empty answer", "HTTP/1.1 404 Not Found\r\n\r\n", true},
  };
  for (const Case& c : cases) {
    fake::kit().boxes.clear();
    resolverHeaders = c.headers;
    resolverReachable = c.reachable;
    appState().selectedSystem = "win7-x64";  // as a click on the system item sets it each time
    startAndResolve();
    ASSERT_EQ(fake::kit().boxes.size(), 1u) << c.what;
    EXPECT_EQ(fake::kit().boxes[0].text, "获取下载链接失败，请检查网络后重试！") << c.what;
    EXPECT_EQ(w.时钟1.value(), 0) << c.what;
  }
  EXPECT_TRUE(engine->calls.empty());
}

// The name is decoded first and reduced afterwards, so escaped separators count as separators:
// ..%5C..%5CWindows%5Cevil.GHO keeps only evil.GHO. A drive prefix is cut off, and characters
// Windows forbids in names are dropped, which turns a<b>|?*".GHO into ab.GHO.
TEST_F(DownloadPageTest, TheServersFileNameIsReducedToAPlainName) {
  struct Case {
    const char* fname;
    const char* name;
  } cases[] = {
      {"..%5C..%5CWindows%5Cevil.GHO", "evil.GHO"},
      {"..%2F..%2Fboot.GHO", "boot.GHO"},
      {"C%3Asys.GHO", "sys.GHO"},
      {"a%3Cb%3E%7C%3F%2A%22.GHO", "ab.GHO"},
      {"%E6%97%97%E8%88%B0.GHO", "\xE6\x97\x97\xE8\x88\xB0.GHO"},
  };
  for (const Case& c : cases) {
    location = std::string("http://img.example/i.GHO?fname=") + c.fname + "&size=3";
    startAndResolve();
    EXPECT_EQ(appState().taskParam.szFilename(), c.name) << c.fname;
    EXPECT_EQ(w.标签EX_系统名称.caption(), c.name);
  }
}

TEST_F(DownloadPageTest, TooLittleFreeSpaceIsToldBeforeTheDownload) {
  fake::addDrive('D', fake::DriveFacts{.freeBytes = std::uint64_t(10) << 20});
  // The sizes in the box are counted in units of 1024 bytes and then in steps of 1000. 4294967296
  // bytes are 4194304 KB, shown as 4.19GB, and the 10485760 free bytes are 10240 KB, shown as
  // 10.24MB.
  imageSize = std::uint64_t(4) << 30;
  startAndResolve();
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  // What is needed and what is free, in the unit of every other size the program shows.
  EXPECT_EQ(fake::kit().boxes[0].text, "下载目录所在分区的剩余空间不足：需要 4.19GB，可用 10.24MB。\r\n请点击下载路径选择其他分区后重试！");
  EXPECT_TRUE(engine->calls.empty());

  // A partial download already on the disk counts toward the space.
  fake::kit().boxes.clear();
  // The image is 100 bytes larger than the free space. With 200 bytes already in the partial file,
  // 10485660 bytes remain to be fetched, which fits into 10485760.
  imageSize = (std::uint64_t(10) << 20) + 100;
  writeFile("D:\\Win7 x64.GHO.part", std::string(200, 'x'));
  startAndResolve();
  EXPECT_TRUE(fake::kit().boxes.empty());
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1"}));
}

TEST_F(DownloadPageTest, TheFolderBrowserChangesTheDownloadFolder) {
  fake::machine().chosenFolder = "E:\\Images";
  w.标签EX_下载路径.fire(kit::event::labelClick);
  EXPECT_EQ(w.标签EX_下载路径.caption(), "E:\\Images");
  // An empty answer stands for a dialog closed without a choice, and the folder set before must
  // survive it. The two recorded titles prove that the dialog did open the second time.
  fake::machine().chosenFolder = "";
  w.标签EX_下载路径.fire(kit::event::labelClick);
  EXPECT_EQ(w.标签EX_下载路径.caption(), "E:\\Images");
  EXPECT_EQ(fake::machine().folderBrowserTitles, (Calls{"镜像文件存放目录", "镜像文件存放目录"}));
}

}  // namespace
}  // namespace starsail::test
