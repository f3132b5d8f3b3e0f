// One hand-off at a time on the fake machine: while one holds the claim (asks its question or
// stages its files), the reinstall, the restore and the backup are refused before they ask or
// write anything; once it has ended they run again.
#include <functional>

#include "backup/backup_partition.h"
#include "handoff/one_at_a_time.h"
#include "handoff/restore_image.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

class OneAtATimeTest : public HandOffTest {
 protected:
  void arrange() {
    makeWin7Machine();
    fake::addDrive('D', {0, 2, 2, std::uint64_t(200) << 30, std::uint64_t(400) << 30});
    writeFile("D:\\WIN7.GHO", "GHOST IMAGE");
    appState().imageStoreRoot = "D:\\";
  }
};

StepResult reinstall() {
  std::string boot = "C:", system = "C:", target = "C:", image = "D:\\WIN7.GHO";
  return restoreImage(boot, system, target, image, "SATA", 1);
}

StepResult restoreOntoD() {
  std::string boot = "C:", system = "C:", target = "D", image = "C:\\Images\\DATA.GHO";
  return restoreImage(boot, system, target, image, "SATA", 1);
}

StepResult backupOfC() { return backupPartition("C:", "C:", "C:", "D:\\Bak\\C.GHO", "SATA", "1", 1); }

TEST_F(OneAtATimeTest, WhileOneHandOffRunsNoOtherAsksOrWrites) {
  struct Case {
    const char* what;
    std::function<StepResult()> run;
    const char* name;  // as the log names it
  } cases[] = {
      {"the reinstall", reinstall, "reinstall or restore"},
      {"a restore onto another partition", restoreOntoD, "reinstall or restore"},
      {"the backup", backupOfC, "backup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    arrange();
    writeFile("C:\\Images\\DATA.GHO", "GHOST IMAGE");
    const auto before = filesOnMachine();
    {
      const HandOffClaim running("backup");
      ASSERT_TRUE(running);
      EXPECT_TRUE(handOffInProgress());
      const StepResult refused = c.run();
      EXPECT_FALSE(refused.ok);
      EXPECT_EQ(refused.notice, handOffBusyNotice);
      EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string(handOffBusyNotice)});  // no question of its own
      EXPECT_EQ(filesOnMachine(), before);
      EXPECT_TRUE(programCalls().empty());
      EXPECT_EQ(fake::machine().restartRequests, 0);
      const auto log = logLines();
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[log.size() - 2], "hand-off \"" + std::string(c.name) + "\" not started: \"backup\" is in progress");
      EXPECT_EQ(log.back(), "refused: " + std::string(handOffBusyNotice) + " (\"backup\" is in progress)");
    }
    // The claim ends with its holder: the same hand-off goes on to its own steps now.
    EXPECT_FALSE(handOffInProgress());
    fake::resetKit();
    fake::kit().answers = {2};  // a question it asks is cancelled
    EXPECT_NE(c.run().notice, handOffBusyNotice);
    EXPECT_FALSE(handOffInProgress());
  }
}

TEST_F(OneAtATimeTest, TheClaimIsHeldWhileTheHandOffAsksAndStagesAndFreedWhenItEnds) {
  arrange();
  // Inside the reinstall's countdown a second claim is refused, and after it a new one is held.
  bool heldDuringTheQuestion = false;
  fake::kit().whileShown = [&](const kit::MessageBoxRequest&) {
    heldDuringTheQuestion = handOffInProgress() && handOffHolder() == "reinstall or restore" && !HandOffClaim("backup");
  };
  EXPECT_TRUE(reinstall().ok);
  EXPECT_TRUE(heldDuringTheQuestion);
  EXPECT_EQ(fake::machine().restartRequests, 1);
  EXPECT_FALSE(handOffInProgress());
  EXPECT_TRUE(HandOffClaim("backup"));
}

}  // namespace
}  // namespace starsail::test
