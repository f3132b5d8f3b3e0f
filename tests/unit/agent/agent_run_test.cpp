// The agent's whole run on the fake recovery environment: the way through, each refusal before
// anything changes, power cuts resumed, and the old system put back when the new one fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/fakes/fake_machine.h"
#include "tests/unit/agent/agent_fixture.h"

namespace starsail::testing {
namespace {

using AgentRunTest = AgentFixture;

bool exists(const std::string& path) { return std::filesystem::exists(fake::hostPath(path)); }

// Compares the start of the line, so a program's name inside another command's arguments doesn't
// count.
bool ran(const std::vector<std::string>& commands, std::string_view start) {
  return std::any_of(commands.begin(), commands.end(), [&](const std::string& c) { return c.starts_with(start); });
}

// The old system in \Windows.old and the new tree in its place.
void expectNewSystemWithOldKept(const std::string& oldFolder = "\\Windows.old") {
  for (const char* file : {"\\Windows\\System32\\old.txt", "\\Users\\me\\doc.txt", "\\Program Files\\App\\app.exe",
                           "\\ProgramData\\settings.ini"})
    EXPECT_TRUE(exists("E:" + oldFolder + file)) << file;
  EXPECT_TRUE(exists("E:\\Windows\\System32\\new.txt"));
  // Its absence shows that the old tree was moved away and not written over: the scripted DISM
  // would have left old.txt standing beside new.txt.
  EXPECT_FALSE(exists("E:\\Windows\\System32\\old.txt"));
  EXPECT_FALSE(exists("E:\\Users\\me"));
}

// Looks for leftovers as well as for the old files: the tree DISM wrote, the folder for the old
// system and the folder for discarded files must all be gone after a rollback.
void expectOldSystemInPlace() {
  for (const char* file : {"E:\\Windows\\System32\\old.txt", "E:\\Users\\me\\doc.txt",
                           "E:\\Program Files\\App\\app.exe", "E:\\ProgramData\\settings.ini"})
    EXPECT_TRUE(exists(file)) << file;
  EXPECT_FALSE(exists("E:\\Windows\\System32\\new.txt"));
  EXPECT_FALSE(exists("E:\\Users\\Default"));
  EXPECT_FALSE(exists("E:\\Windows.old"));
  EXPECT_FALSE(exists("E:\\StarSail.discarded"));
}

TEST_F(AgentRunTest, AFullRunOnUefiFindsItsVolumesKeepsTheOldSystemAndRestarts) {
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  // Compares the whole list, so an extra command or a changed order fails too. The agent's entry
  // becomes the default before the apply, and is deleted after bcdboot has written the new boot
  // files.
  EXPECT_EQ(commands(), uefiRunCommands("F:\\StarSail\\Win11.wim"));
  expectNewSystemWithOldKept();
  EXPECT_FALSE(espMounted());
  const AgentProgress done = progress();
  EXPECT_EQ(done.step, AgentStep::done);
  EXPECT_EQ(done.oldSystemFolder, "\\Windows.old");
  // The default found before the agent put its own entry there; a rollback needs it.
  EXPECT_EQ(done.previousDefault, windowsEntry);
  EXPECT_FALSE(done.failed);
  // The scripted bcdboot changes nothing, so the agent's entry is still what the fake store holds.
  EXPECT_EQ(bcdDefault, ourEntry);  // bcdboot, not the agent, makes the new Windows the default

  const AgentStatus& last = shown.back();
  EXPECT_TRUE(last.restarting);
  EXPECT_TRUE(last.failure.empty());
  for (const StageMark mark : last.marks) EXPECT_EQ(mark, StageMark::done);
  // Statuses of the apply stage without a percentage are left out. The scripted output has 4.0,
  // 55.5 and 100.0, which arrive as 4, 55 and 100.
  std::vector<int> applyPercents;
  for (const AgentStatus& s : shown)
    if (s.current == AgentStage::apply && s.percent >= 0) applyPercents.push_back(s.percent);
  EXPECT_EQ(applyPercents, (std::vector<int>{4, 55, 100}));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const AgentStatus& s) { return s.current == AgentStage::verify && s.percent == 100; }));

  const std::string log = fileText("F:\\StarSail\\modern\\agent.log");
  for (const char* line :
       {"volume found: \\starsail-target.marker", "verified", "moved E:\\Windows to E:\\Windows.old\\Windows",
        "exit code 0: dism /Apply-Image", "step bootWritten recorded", "run: wpeutil reboot"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(AgentRunTest, OnBiosTheBootVolumeIsFoundByItsMarkerAndItsStoreEdited) {
  plan.firmware = Firmware::bios;
  writePlan();
  // E: now carries the target marker and the boot marker. Its store is reached by the volume's own
  // letter, so the list below has no mountvol.
  writeMarker('E', VolumeRole::boot);
  writeFile("E:\\Boot\\BCD", "bcd");
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  const std::string bcd = "bcdedit /store E:\\Boot\\BCD ";
  EXPECT_EQ(commands(), (std::vector<std::string>{
                            bcd + "/enum {bootmgr} /v", bcd + "/default " + ourEntry,
                            "dism /Apply-Image /ImageFile:\"F:\\StarSail\\Win11.wim\" /Index:2 /ApplyDir:E:\\",
                            "bcdboot E:\\Windows /s E: /f BIOS", bcd + "/delete " + ourEntry,
                            bcd + "/delete " + ourOptions, "wpeutil reboot"}));
  expectNewSystemWithOldKept();
}

TEST_F(AgentRunTest, AnImageUnderUsersIsAppliedFromUnderWindowsOldAfterTheMove) {
  // E: becomes target and store in one, so it needs room for the new system beside the old one and
  // the image.
  fake::machine().drives['E'].freeBytes = std::uint64_t(100) << 30;
  // With this marker left, two volumes would claim to be the store.
  std::filesystem::remove(fake::hostPath("F:\\starsail-store.marker"));
  writeMarker('E', VolumeRole::store);
  // Moved first, so that E:\StarSail\modern exists when the plan is put there. placeImage writes
  // the plan to F: whatever volume the image is on, which is why plan.ini is moved by itself
  // afterwards.
  std::filesystem::rename(fake::hostPath("F:\\StarSail"), fake::hostPath("E:\\StarSail"));
  placeImage('E', "\\Users\\me\\Downloads\\Win11.wim");
  std::filesystem::rename(fake::hostPath("F:\\StarSail\\modern\\plan.ini"),
                          fake::hostPath("E:\\StarSail\\modern\\plan.ini"));
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  // The plan still names \Users\me\Downloads, but \Users has been moved by the time DISM starts,
  // so the command must use the image's new place.
  EXPECT_EQ(commands(), uefiRunCommands("E:\\Windows.old\\Users\\me\\Downloads\\Win11.wim"));
  // progress() reads from F:, so the state is parsed from E: here.
  EXPECT_EQ(parseProgress(fileText("E:\\StarSail\\modern\\agent.state")).step, AgentStep::done);
}

TEST_F(AgentRunTest, AWindowsOldThatIsTakenIsLeftAloneAndTheNextNameRecorded) {
  // An existing \Windows.old may hold the user's files from before, so the agent must neither add
  // to it nor replace it.
  writeFile("E:\\Windows.old\\Windows\\earlier.txt", "from an earlier upgrade");
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  EXPECT_EQ(progress().oldSystemFolder, "\\Windows.old.000");
  expectNewSystemWithOldKept("\\Windows.old.000");
  EXPECT_EQ(fileText("E:\\Windows.old\\Windows\\earlier.txt"), "from an earlier upgrade");
}

TEST_F(AgentRunTest, ACleanInstallFormatsTheTargetAndMarksItAgain) {
  plan.cleanInstall = true;
  writePlan();
  // Empties E: as a format does, the target marker included. The marker found at the end must
  // therefore have been written again by the agent, and a resumed start needs it to find the
  // volume.
  fake::machine().consolePrograms["format"] = [](const std::string&) {
    std::filesystem::remove_all(fake::hostPath("E:\\"));
    std::filesystem::create_directories(fake::hostPath("E:\\"));
    return std::string();
  };
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  EXPECT_TRUE(ran(commands(), "format E: /FS:NTFS /Q /Y /V:Windows"));
  EXPECT_FALSE(exists("E:\\Windows.old"));
  EXPECT_TRUE(exists("E:\\Windows\\System32\\new.txt"));
  EXPECT_EQ(tokenOfMarker(fileText("E:\\starsail-target.marker")), agentTokenText);
}

// Each refusal comes before anything changes: no boot entry touched, nothing moved, the reason
// recorded for the program, and the machine restarted (the entry started once: the old Windows
// comes back).
TEST_F(AgentRunTest, EveryRefusalComesBeforeAnythingChanges) {
  // arrange spoils one thing on a machine that is otherwise ready, and reason is a part of the
  // message that must be both recorded and shown.
  struct Case {
    const char* name;
    std::function<void(AgentFixture&)> arrange;
    const char* reason;
  };
  const Case cases[] = {
      {"damaged image",
       [](AgentFixture& f) {
         std::string bytes = f.fileText("F:\\StarSail\\Win11.wim");
         // The size stays the same and the flipped bits always change the byte, so the digest
         // alone can tell.
         bytes[bytes.size() / 2] ^= 0x5A;
         f.writeFile("F:\\StarSail\\Win11.wim", bytes);
       },
       "SHA-256"},
      {"wrong size",
       [](AgentFixture& f) { f.writeFile("F:\\StarSail\\Win11.wim", f.fileText("F:\\StarSail\\Win11.wim") + "x"); },
       "大小不对"},
      {"missing image", [](AgentFixture&) { std::filesystem::remove(fake::hostPath("F:\\StarSail\\Win11.wim")); },
       "找不到系统映像"},
      {"missing index",
       [](AgentFixture& f) {
         // Image, size and digest still fit the plan; the index alone is wrong.
         f.plan.index = 3;
         f.writePlan();
       },
       "索引 3"},
      {"no room", [](AgentFixture&) { fake::machine().drives['E'].freeBytes = std::uint64_t(11) << 30; }, "空间不足"},
      {"target marker missing",
       [](AgentFixture&) { std::filesystem::remove(fake::hostPath("E:\\starsail-target.marker")); },
       "找不到要安装系统的分区的标记文件"},
      {"two targets with the same token",
       [](AgentFixture& f) {
         // Two volumes with the right token leave no way to tell which one to install to, so the
         // agent must not pick.
         fake::addDrive('G', fake::DriveFacts{2, 1});
         f.writeMarker('G', VolumeRole::target);
       },
       "有多个分区带有同一标记"},
      {"a target marker of another staging",
       [](AgentFixture& f) { f.writeMarker('E', VolumeRole::target, "ffffffffffffffffffffffffffffffff"); },
       "标记文件与本次重装不符"},
      {"a plan of another staging",
       [](AgentFixture& f) {
         // The token file on X: keeps the old token, so plan and ramdisk no longer belong
         // together.
         f.plan.token = "ffffffffffffffffffffffffffffffff";
         f.writePlan();
       },
       "重装计划与本次重装不符"},
      {"clean install with the image on the target",
       [](AgentFixture& f) {
         f.plan.cleanInstall = true;
         f.writePlan();
         // Makes F:, which holds the image, the target in place of E:. Formatting it would erase
         // the image before it could be applied.
         f.writeMarker('F', VolumeRole::target);
         std::filesystem::remove(fake::hostPath("E:\\starsail-target.marker"));
       },
       "不能全新安装"},
      {"no boot store on the EFI system partition",
       [](AgentFixture&) { std::filesystem::remove(fake::letterlessPath(0, 1, "\\EFI\\Microsoft\\Boot\\BCD")); },
       "找不到启动配置"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.arrange(*this);
    EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
    const auto calls = commands();
    EXPECT_FALSE(ran(calls, "dism") || ran(calls, "format") || ran(calls, "bcdboot"));
    // Other bcdedit commands are allowed here, since reading the store or removing the agent's
    // entry leaves the default alone.
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                             [](const std::string& l) { return l.find("/default") != std::string::npos; }));
    EXPECT_EQ(calls.back(), "wpeutil reboot");
    // Holds whether the refusal came before a letter was lent or after; in the second case the
    // agent has to give it back.
    EXPECT_FALSE(espMounted());
    EXPECT_EQ(bcdDefault, windowsEntry);
    expectOldSystemInPlace();
    const AgentProgress p = progress();
    EXPECT_TRUE(p.failed);
    EXPECT_NE(p.reason.find(c.reason), std::string::npos) << p.reason;
    // The reason must be on the screen as well as in the state file.
    EXPECT_NE(shown.back().failure.find(c.reason), std::string::npos);
  }
}

TEST_F(AgentRunTest, ACleanInstallIsRefusedWhenTheBiosBootFilesAreOnTheTarget) {
  plan.firmware = Firmware::bios;
  plan.cleanInstall = true;
  writePlan();
  writeMarker('E', VolumeRole::boot);
  writeFile("E:\\Boot\\BCD", "bcd");
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  // Refused before bcdedit is even started: the boot files lie on E:, and the format would erase
  // them.
  EXPECT_EQ(commands(), std::vector<std::string>{"wpeutil reboot"});
  EXPECT_NE(progress().reason.find("启动分区就是要格式化的系统分区"), std::string::npos);
}

// A power cut at the start of each stage (after the step before it was recorded) and in the
// middle of the work of some: a fresh agent resumes and ends as an uncut run does.
TEST_F(AgentRunTest, APowerCutAnywhereIsResumedToTheEnd) {
  struct Cut {
    const char* name;
    std::function<void(AgentFixture&)> arrange;
  };
  // Cuts at the first status that shows the stage. The inner function keeps its own copy of stage,
  // because it runs after atStage has returned.
  const auto atStage = [](AgentStage stage) {
    return [stage](AgentFixture& f) {
      EXPECT_THROW(f.runCutAt([stage](const AgentStatus& s) { return s.current == stage; }), PowerCut);
    };
  };
  const Cut cuts[] = {
      {"verifying",
       [](AgentFixture& f) {
         // Waits for a percentage, so the cut falls inside the reading of the image and not at the
         // start of the stage.
         EXPECT_THROW(
             f.runCutAt([](const AgentStatus& s) { return s.current == AgentStage::verify && s.percent >= 0; }),
             PowerCut);
       }},
      {"after verified", atStage(AgentStage::takeDefault)},
      {"after the default changed, before it was recorded",
       [](AgentFixture& f) {
         // A reference into the fake's table, so assigning to it replaces the script the agent
         // calls. The copy in plain is what the wrapper calls and what is put back.
         auto& bcdedit = fake::machine().consolePrograms["bcdedit"];
         const auto plain = bcdedit;
         bcdedit = [&f, plain](const std::string& line) -> std::string {
           plain(line);
           // Thrown after plain has changed the default but before the agent gets an answer, so
           // the store is ahead of the agent's record. The next start finds its own entry as the
           // default and must not take that for the old system's.
           if (line.find(" /default ") != std::string::npos && f.bcdDefault == ourEntry) throw PowerCut{};
           return plain(line);
         };
         EXPECT_THROW(f.runAgentOnce(), PowerCut);
         // Without this the resumed run would be cut at the same command if it sets the default
         // again.
         bcdedit = plain;
       }},
      {"after the default was set", atStage(AgentStage::keepOldSystem)},
      {"after the old system moved", atStage(AgentStage::apply)},
      {"in the middle of the apply",
       [](AgentFixture& f) {
         // New files are already on E: at this point, so the resumed agent meets a half-made
         // system.
         f.duringApply = [](const std::string&) { throw PowerCut{}; };
         EXPECT_THROW(f.runAgentOnce(), PowerCut);
         // Cleared so that the apply of the resumed run can end.
         f.duringApply = nullptr;
       }},
      {"after the apply", atStage(AgentStage::writeBoot)},
      {"after the boot files", atStage(AgentStage::finish)},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    TearDown();
    SetUp();
    cut.arrange(*this);
    // The fresh agent's mountvol needs the partition back in its letterless place.
    EXPECT_FALSE(espMounted());
    // From here on the calls are those of the resumed run.
    forgetCommands();
    EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
    const auto calls = commands();
    EXPECT_EQ(calls.back(), "wpeutil reboot");
    expectNewSystemWithOldKept();
    const AgentProgress p = progress();
    EXPECT_EQ(p.step, AgentStep::done);
    EXPECT_EQ(p.previousDefault, windowsEntry);  // never the agent's own entry
    EXPECT_EQ(p.oldSystemFolder, "\\Windows.old");
    EXPECT_FALSE(p.failed);
  }
}

// The starts are counted in the state file, so the count outlives the cuts. Starts 1 to 3 are cut
// inside DISM and leave attempts at 3; the fourth finds the bound reached, runs no DISM and puts
// the old system back.
TEST_F(AgentRunTest, AStepThatNeverCompletesEndsAfterThreeStartsWithTheOldSystemBack) {
  duringApply = [](const std::string&) { throw PowerCut{}; };
  for (int start = 1; start <= agentAttemptsBound; ++start) EXPECT_THROW(runAgentOnce(), PowerCut) << start;
  EXPECT_EQ(progress().attempts, agentAttemptsBound);
  forgetCommands();
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  EXPECT_FALSE(ran(commands(), "dism"));
  expectOldSystemInPlace();
  EXPECT_EQ(bcdDefault, windowsEntry);
  const AgentProgress p = progress();
  EXPECT_TRUE(p.failed);
  EXPECT_TRUE(p.rolledBack);
  EXPECT_NE(p.reason.find("已尝试 3 次"), std::string::npos);
}

TEST_F(AgentRunTest, AFailedApplyPutsTheOldSystemBackRestoresTheDefaultAndRestarts) {
  // The scripted output still reports 100% and success, so the exit code alone tells the agent of
  // the failure.
  dismExit = 1;
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  expectOldSystemInPlace();
  const std::string bcd = "bcdedit /store Z:\\EFI\\Microsoft\\Boot\\BCD ";
  const auto calls = commands();
  // The end of the run, where the order counts: the old default is back before the agent's entry
  // is deleted, so the boot manager never points to an entry that is gone. The letter is given
  // back last, since the store is reached through it.
  const std::vector<std::string> tail(calls.end() - 5, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{bcd + "/default " + windowsEntry, bcd + "/delete " + ourEntry,
                                            bcd + "/delete " + ourOptions, "mountvol Z: /d", "wpeutil reboot"}));
  EXPECT_FALSE(ran(calls, "bcdboot"));
  const AgentProgress p = progress();
  EXPECT_TRUE(p.failed);
  EXPECT_TRUE(p.rolledBack);
  EXPECT_NE(p.reason.find("DISM"), std::string::npos);
  EXPECT_EQ(shown.back().mark(AgentStage::apply), StageMark::failed);
}

TEST_F(AgentRunTest, ARollbackThatFailsNeverRestartsAndTheNextStartTriesAgain) {
  dismExit = 1;
  // Refuses \Users as the place a folder is moved to, so the way out to \Windows.old works and the
  // way back fails. The scripted DISM writes host files directly and isn't held up by it.
  fake::machine().writeFaults[fake::pathKey("E:\\Users")] = fake::WriteFault::refused;
  EXPECT_EQ(runAgentOnce(), AgentEnd::staysForHelp);
  // Restarting with the old system half restored could leave nothing that starts, so the agent
  // stays and shows where its log is.
  EXPECT_FALSE(ran(commands(), "wpeutil"));
  const AgentStatus& last = shown.back();
  EXPECT_TRUE(last.staysForHelp);
  EXPECT_EQ(last.logPath, "F:\\StarSail\\modern\\agent.log");
  EXPECT_NE(last.failure.find("恢复原系统失败"), std::string::npos);
  AgentProgress p = progress();
  EXPECT_TRUE(p.failed);
  // The failure is recorded but the rollback is not, which tells the next start that work is left.
  EXPECT_FALSE(p.rolledBack);

  // Someone switches the machine off and on: the entry is still the default, the agent starts.
  fake::machine().writeFaults.clear();
  // The agent returned without a PowerCut and with the letter still lent, so the restart's effect
  // on the partition is played by hand.
  std::filesystem::rename(fake::machine().root / "Z", fake::letterlessPath(0, 1, ""));
  forgetCommands();
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  expectOldSystemInPlace();
  EXPECT_EQ(bcdDefault, windowsEntry);
  p = progress();
  EXPECT_TRUE(p.rolledBack);
  // The message of the failed rollback must go once a later one succeeds; the first failure stays
  // recorded.
  EXPECT_EQ(p.reason.find("恢复原系统失败"), std::string::npos);
}

TEST_F(AgentRunTest, AMoveThatFailsHalfWayPutsBackWhatMoved) {
  // The fault lies on the destination of the second move, so \Windows is already in \Windows.old
  // when \Users is refused, and has to come back.
  fake::machine().writeFaults[fake::pathKey("E:\\Windows.old\\Users")] = fake::WriteFault::refused;
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  EXPECT_FALSE(ran(commands(), "dism"));
  expectOldSystemInPlace();
  // The agent's entry was made the default before the move, so the rollback has to undo that as
  // well.
  EXPECT_EQ(bcdDefault, windowsEntry);
  EXPECT_TRUE(progress().rolledBack);
  EXPECT_NE(progress().reason.find("无法移动 E:\\Users"), std::string::npos);
}

// After the format there is nothing to go back to: the agent stays on its screen and keeps its
// entry the default, so each start shows what happened instead of a machine that starts nothing.
TEST_F(AgentRunTest, ACleanInstallThatFailsAfterTheFormatStaysOnItsScreen) {
  plan.cleanInstall = true;
  writePlan();
  fake::machine().consolePrograms["format"] = [](const std::string&) {
    std::filesystem::remove_all(fake::hostPath("E:\\"));
    std::filesystem::create_directories(fake::hostPath("E:\\"));
    return std::string();
  };
  // The format has succeeded by the time DISM fails, so neither E: nor \Windows.old has an old
  // system to return to.
  dismExit = 1;
  EXPECT_EQ(runAgentOnce(), AgentEnd::staysForHelp);
  EXPECT_FALSE(ran(commands(), "wpeutil"));
  EXPECT_EQ(bcdDefault, ourEntry);
  EXPECT_NE(progress().reason.find("原系统无法恢复"), std::string::npos);
  forgetCommands();
  std::filesystem::rename(fake::machine().root / "Z", fake::letterlessPath(0, 1, ""));
  // The second start must end the same way, without another restart, or the machine would go round
  // in a loop.
  EXPECT_EQ(runAgentOnce(), AgentEnd::staysForHelp);
  EXPECT_FALSE(ran(commands(), "wpeutil"));
}

// A format that could not even start (the volume was in use) left the old system: it starts again.
TEST_F(AgentRunTest, ACleanInstallWhoseFormatFailsGoesBackToTheOldSystem) {
  plan.cleanInstall = true;
  writePlan();
  // The fixture's format script touches nothing, so with exit code 1 the files on E: are all still
  // there and the agent can go back to them.
  fake::machine().exitCodes["format"] = [](const std::string&) { return 1ul; };
  EXPECT_EQ(runAgentOnce(), AgentEnd::restarted);
  expectOldSystemInPlace();
  EXPECT_EQ(bcdDefault, windowsEntry);
  EXPECT_TRUE(progress().rolledBack);
}

}  // namespace
}  // namespace starsail::testing
