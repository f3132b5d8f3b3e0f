// The next start after a modern reinstall was staged: what the user is told from the agent's
// record, the staged files gone (the agent's log kept), and the two boot objects deleted from
// the running Windows' own store.
#include <gtest/gtest.h>

#include "handoff/boot_menu/stale_entry.h"
#include "handoff/record/handoff_state.h"
#include "modern/modern_aftermath.h"
#include "modern_plan/reinstall_plan.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/unit/modern/modern_staging_fixture.h"

namespace starsail::test {
namespace {

using ModernAftermathTest = ModernStagingFixture;

// The record as staging leaves it: restart requested, and two boot objects to delete. The order of
// the entries matters, as the tests expect the deletions in that order.
HandOffState stagedRecord() {
  HandOffState state;
  state.reason = "modern";
  state.bootPartition = "D:";
  state.bootDisk = 0;
  state.bootPartitionNumber = 5;
  state.bootMenu = "bcd";
  state.bcdEditor = "bcdedit.exe";
  state.entries = {entryId, optionsId};
  state.restartRequested = true;
  state.systemStore = true;
  return state;
}

TEST_F(ModernAftermathTest, TheUserHearsHowTheAgentEnded) {
  AgentProgress failedEarly;
  failedEarly.step = AgentStep::none;
  failedEarly.failed = true;
  failedEarly.reason = "镜像文件的SHA-256与计划不符";
  // Copied from failedEarly, so failed stays true; the rollback is told by its own flag on top of
  // that.
  AgentProgress rolledBack = failedEarly;
  rolledBack.step = AgentStep::oldSystemKept;
  rolledBack.rolledBack = true;
  rolledBack.reason = "DISM 应用映像失败";
  AgentProgress done;
  done.step = AgentStep::done;
  done.oldSystemFolder = "\\Windows.old";
  // Neither failed nor done: the agent's record simply ends here, so the user is told the last
  // completed step by name.
  AgentProgress interrupted;
  interrupted.step = AgentStep::verified;
  const std::string log = "详细记录：D:\\StarSail\\modern\\agent.log";
  // The parts are searched for as pieces of the single box's text, so wording around them may
  // change without breaking a case.
  struct Case {
    const char* what;
    std::optional<AgentProgress> progress;  // nothing: no agent.state
    std::vector<std::string> noticeParts;
  } cases[] = {
      {"the recovery environment never started", std::nullopt, {"Windows恢复环境没有启动", "文件没有改动"}},
      {"refused before anything changed", failedEarly, {"系统重装未能完成：镜像文件的SHA-256与计划不符", "文件没有改动", log}},
      {"failed and put the old system back", rolledBack, {"系统重装未能完成：DISM 应用映像失败", "原来的系统已恢复", log}},
      {"stopped after verifying", interrupted, {"最后完成的步骤：verified", log}},
      {"done", done, {"系统重装已完成", "C:\\Windows.old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called again by hand because all cases share one test body, while the counts of boxes and
    // program calls below are meant for a single case.
    SetUp();
    ASSERT_TRUE(saveHandOffState(stagedRecord()));
    for (const char* name : {"boot.wim", "boot.sdi", "plan.ini"}) writeFile(std::string("D:\\StarSail\\modern\\") + name, name);
    writeFile("D:\\StarSail\\modern\\agent.log", "the agent's log");
    // The markers lie on both drives with the same text, one on the store drive D: and one on the
    // target C:; the clean-up has to find each of them.
    writeFile("D:" + markerFileName(VolumeRole::store), markerText(std::string(32, '1')));
    writeFile("C:" + markerFileName(VolumeRole::target), markerText(std::string(32, '1')));
    if (c.progress) writeFile("D:\\StarSail\\modern\\agent.state", progressText(*c.progress));

    // The report comes first because it needs the saved record, which is gone once the boot
    // objects have been deleted.
    reportModernOutcome();
    removeStaleBootEntry();

    ASSERT_EQ(boxTexts().size(), 1u);
    for (const std::string& part : c.noticeParts) EXPECT_NE(boxTexts()[0].find(part), std::string::npos) << boxTexts()[0];
    for (const char* name : {"boot.wim", "boot.sdi", "plan.ini", "agent.state"})
      EXPECT_FALSE(exists(std::string("D:\\StarSail\\modern\\") + name)) << name;
    EXPECT_FALSE(exists("D:" + markerFileName(VolumeRole::store)));
    EXPECT_FALSE(exists("C:" + markerFileName(VolumeRole::target)));
    EXPECT_EQ(readFile("D:\\StarSail\\modern\\agent.log"), "the agent's log");
    // The objects are deleted from the running Windows' store, without /store.
    const std::vector<std::string> deletes = {"bcdedit.exe /delete " + entryId, "bcdedit.exe /delete " + optionsId};
    // The exact list also proves that no /default command runs when the default entry is not ours.
    EXPECT_EQ(programCalls(), deletes);
    EXPECT_FALSE(loadHandOffState());
  }
}

// The agent made its entry the default and could not give it back: the Windows that runs now
// becomes the default again before the entries go.
TEST_F(ModernAftermathTest, OurDefaultGoesBackToTheRunningWindows) {
  ASSERT_TRUE(saveHandOffState(stagedRecord()));
  // Only the question for the default entry gets an answer, and it names our entry; other commands
  // print nothing.
  fake::machine().consolePrograms["bcdedit.exe"] = [](const std::string& c) -> std::string {
    return c == "bcdedit.exe /enum {default} /v" ? "Windows Boot Loader\r\nidentifier              " + entryId + "\r\n" : "";
  };
  reportModernOutcome();
  removeStaleBootEntry();
  // The default has to move to {current} before our entry is deleted, or the boot manager would be
  // left with a default that no longer exists.
  EXPECT_EQ(programCalls(), (std::vector<std::string>{"bcdedit.exe /default {current}", "bcdedit.exe /delete " + entryId,
                                                      "bcdedit.exe /delete " + optionsId}));
  EXPECT_FALSE(loadHandOffState());
}

TEST_F(ModernAftermathTest, ToldOnceWhileAnEntryCannotBeDeleted) {
  ASSERT_TRUE(saveHandOffState(stagedRecord()));
  // Only deleting the first entry fails, with exit code 1; everything else returns 0.
  fake::machine().exitCodes["bcdedit.exe"] = [](const std::string& c) {
    return c.find(" /delete " + entryId) != std::string::npos ? 1ul : 0ul;
  };
  // Empty output names no default entry, so this test stays clear of giving the default back.
  fake::machine().consolePrograms["bcdedit.exe"] = [](const std::string&) { return std::string(); };
  // Two rounds stand for two starts of the program, with the saved record carried from one to the
  // next.
  for (int start = 0; start < 2; ++start) {
    reportModernOutcome();
    removeStaleBootEntry();
  }
  EXPECT_EQ(boxTexts().size(), 1u);
  const auto state = loadHandOffState();
  ASSERT_TRUE(state);  // kept for the next start, which tries the entry again
  // The cleared flag goes with the single box: the second start still tries the entries but tells
  // the user nothing again.
  EXPECT_FALSE(state->restartRequested);
  // Both entries stay listed, even though deleting the second one returned 0, so a later start
  // asks for both again.
  EXPECT_EQ(state->entries, (std::vector<std::string>{entryId, optionsId}));
}

}  // namespace
}  // namespace starsail::test
