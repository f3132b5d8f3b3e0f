// The download timer and the other hand-offs on the fake machine: the timer keeps ticking while
// a hand-off's countdown is up, and a download that completes then is not handed to a second
// hand-off; a hand-off asked for during the reinstall's countdown is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "backup/backup_partition.h"
#include "download/page/download_page.h"
#include "handoff/one_at_a_time.h"
#include "handoff/restore_image.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/handoff_fixture.h"
#include "tests/unit/download/download_page_fixture.h"

namespace starsail::test {
namespace {

const std::string backupQuestion = "确认之后将会执行备份命令并自动重启，是否确认备份操作？";
// The server of these downloads publishes no digest: the question says the image is unchecked.
const std::string reinstallQuestion =
    "确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？\r\n注意：服务器没有提供校验值，此镜像未经校验。";

// The hand-off machine (Windows 7, the payloads, the BCD editor) under the download page.
struct HandOffMachine : HandOffTest {
  void TestBody() override {}
  using HandOffTest::boxTexts;
  using HandOffTest::makeWin7Machine;
  using HandOffTest::readFile;
  using HandOffTest::SetUp;
  using HandOffTest::TearDown;
};

class HandOffDuringDownloadTest : public DownloadPageTest {
 protected:
  void SetUp() override {
    machine.SetUp();  // the payloads; DownloadPageTest then starts the machine afresh
    DownloadPageTest::SetUp();
    machine.makeWin7Machine();
    fake::addDrive('D', {0, 2, 2, std::uint64_t(200) << 30, std::uint64_t(400) << 30});
    appState().imageStoreRoot = "D:\\";
    // The finished download goes to the real reinstall.
    setImageHandOver([](std::string& boot, std::string& system, std::string& target, std::string& image,
                        std::string_view diskInterface, int module, std::string_view note) {
      restoreImage(boot, system, target, image, diskInterface, module, note);
    });
    startAndResolve();
    writeFile("D:\\Win7 x64.GHO", "GHO");
  }
  void TearDown() override {
    DownloadPageTest::TearDown();
    machine.TearDown();
  }
  // The timer's tick that finds the download complete.
  void completes() { tick({4, 0, 3, 3, 1.0f, 0}); }
  static StepResult backupOfC() { return backupPartition("C:", "C:", "C:", "D:\\Bak\\C.GHO", "SATA", "1", 1); }

  HandOffMachine machine;
};

TEST_F(HandOffDuringDownloadTest, ADownloadCompletingDuringTheBackupsCountdownIsNotHandedOver) {
  struct Case {
    const char* what;
    int answer;  // to the backup's countdown
    bool staged;
  } cases[] = {{"the backup confirmed", 1, true}, {"the backup cancelled", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    fake::kit().whileShown = [this](const kit::MessageBoxRequest& box) {
      if (box.text == backupQuestion) completes();
    };
    fake::kit().answers = {c.answer};
    EXPECT_EQ(backupOfC().ok, c.staged);
    EXPECT_EQ(machine.boxTexts(), std::vector<std::string>{backupQuestion});  // no reinstall countdown on top
    EXPECT_EQ(w.标签EX_状态.caption(), "未校验");
    EXPECT_EQ(fake::machine().restartRequests, c.staged ? 1 : 0);
    const std::string dosTxt = machine.readFile("C:\\dos.txt");
    if (c.staged) {
      EXPECT_NE(dosTxt.find("mode=pdump"), std::string::npos) << dosTxt;  // the backup's, alone
    } else {
      EXPECT_EQ(dosTxt, "<missing>");
    }
    const auto log = logLines();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) {
                             return line.find("download of \"D:\\Win7 x64.GHO\" complete while \"backup\" is in "
                                              "progress: not handed to the reinstall") != std::string::npos;
                           }),
              log.end());
    // Later ticks do not hand the download over either: it was complete once.
    fake::kit().whileShown = nullptr;
    w.时钟1.setValue(500);
    completes();
    EXPECT_EQ(machine.boxTexts().size(), 1u);
    EXPECT_EQ(fake::machine().restartRequests, c.staged ? 1 : 0);
  }
}

TEST_F(HandOffDuringDownloadTest, ABackupAskedDuringTheReinstallsCountdownIsRefused) {
  StepResult backup;
  fake::kit().whileShown = [&](const kit::MessageBoxRequest& box) {
    if (box.text == reinstallQuestion) backup = backupOfC();
  };
  completes();  // no answers: the countdown runs out and the reinstall goes on
  EXPECT_EQ(backup.notice, handOffBusyNotice);
  EXPECT_EQ(machine.boxTexts(), (std::vector<std::string>{reinstallQuestion, std::string(handOffBusyNotice)}));
  EXPECT_EQ(fake::machine().restartRequests, 1);
  const std::string dosTxt = machine.readFile("C:\\dos.txt");
  EXPECT_NE(dosTxt.find("mode=pload"), std::string::npos) << dosTxt;  // the reinstall's, alone
  EXPECT_FALSE(handOffInProgress());
}

}  // namespace
}  // namespace starsail::test
