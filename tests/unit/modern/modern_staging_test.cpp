// The modern reinstall's staging on the fake machine: the recorded command lines of a whole
// staging (UEFI on Windows 10, BIOS on Windows 7), and every way it stops, each with what was
// taken back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "handoff/record/handoff_state.h"
#include "modern/boot_image.h"
#include "modern/modern_staging.h"
#include "modern_plan/reinstall_plan.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/handoff_fixture.h"
#include "tests/unit/modern/modern_staging_fixture.h"

namespace starsail::test {
namespace {

using ModernStagingTest = ModernStagingFixture;

const std::string title = "\"星帆一键重装系统\"";
// DISM is expected with its full path and the BCD editor by its bare name; the run lines are
// compared as exact text, so the difference matters.
const std::string dism = "C:\\WINDOWS\\system32\\dism.exe";
// The fixture's DISM double has this same folder written into it. If the staging moves its mount
// folder, both must change, or the double mounts and commits in the wrong place.
const std::string mountDir = "D:\\StarSail\\modern\\mount";

// The BCD editor's twelve commands for a store on D:, as the staging runs them.
std::vector<std::string> bcdCommands(const std::string& loader) {
  const std::string e = "bcdedit.exe ";
  // The options object's identifier follows the comma, so that object must exist before the entry
  // can point at the RAM disk.
  const std::string ramdisk = "ramdisk=[D:]\\StarSail\\modern\\boot.wim," + optionsId;
  // The order is part of the expectation. The first command creates the options object, whose
  // printed identifier the next two use; the fourth creates the entry, which the rest refer to.
  // The entry joins the menu and the one-time boot sequence last, once its settings are complete.
  // The failure test below relies on these positions.
  return {e + "/create /device /d " + title,
          e + "/set " + optionsId + " ramdisksdidevice partition=D:",
          e + "/set " + optionsId + " ramdisksdipath \\StarSail\\modern\\boot.sdi",
          e + "/create /d " + title + " /application osloader",
          e + "/set " + entryId + " device " + ramdisk,
          e + "/set " + entryId + " osdevice " + ramdisk,
          e + "/set " + entryId + " path \\windows\\system32\\boot\\" + loader,
          e + "/set " + entryId + " systemroot \\windows",
          e + "/set " + entryId + " winpe yes",
          e + "/set " + entryId + " detecthal yes",
          e + "/displayorder " + entryId + " /addlast",
          e + "/bootsequence " + entryId};
}

// BitLocker is off in this hand-over and the editor runs are compared as a whole list, so the test
// also shows that no manage-bde command is run.
TEST_F(ModernStagingTest, AWholeStagingOnUefi) {
  ModernHandOver h = uefiHandOver();
  const StepResult staged = stageModernReinstall(h);
  ASSERT_TRUE(staged) << staged.detail;

  // The image is committed before the first BCD command, so a boot entry is not created for an
  // image that could not be finished.
  std::vector<std::string> expected = {
      dism + " /Mount-Image /ImageFile:D:\\StarSail\\modern\\boot.wim /Index:1 /MountDir:" + mountDir,
      dism + " /Unmount-Image /MountDir:" + mountDir + " /Commit"};
  for (const std::string& c : bcdCommands("winload.efi")) expected.push_back(c);
  EXPECT_EQ(runLines(), expected);
  EXPECT_EQ(fake::machine().restartRequests, 1);

  // One question, the checks in it; the countdown keeps the old system.
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  const kit::MessageBoxRequest& box = fake::kit().boxes[0];
  EXPECT_EQ(box.buttons, (std::vector<std::string>{"确认执行", "全新安装", "取消操作"}));
  EXPECT_NE(box.text.find("✓ 处理器架构：镜像为x64，本机为x64"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("C:\\Windows.old"), std::string::npos) << box.text;

  // The agent, its token and winpeshl.ini were in the image when it was committed.
  const auto plan = parsePlan(readFile("D:\\StarSail\\modern\\plan.ini"));
  // The token differs from run to run, so it is read back from the plan and the image and marker
  // contents are compared with it. ASSERT stops here because the lines below dereference `plan`.
  ASSERT_TRUE(plan);
  // The whole map is compared, so an extra file in the image fails too. winpe.txt comes from the
  // DISM double at the mount; finding it here shows that the image's own files were still there at
  // the commit.
  EXPECT_EQ(committedFiles, (std::map<std::string, std::string>{
                                {"StarSail\\StarSailAgent.exe", agentBytes},
                                {"StarSail\\agent.token", markerText(plan->token)},
                                {"Windows\\System32\\winpeshl.ini", std::string(winpeshlText)},
                                {"Windows\\System32\\winpe.txt", "from winre"}}));
  // Thirty-two lowercase hexadecimal digits are the form the plan's parser accepts; it refuses a
  // shorter token or one in capitals.
  EXPECT_EQ(plan->token.size(), 32u);
  EXPECT_EQ(plan->token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(plan->firmware, Firmware::uefi);
  // The drive letter is dropped: the plan holds a path from the volume's root, and its parser
  // refuses one that starts with D:.
  EXPECT_EQ(plan->image, "\\Win11.wim");
  // This is the size of the image file itself, 19 bytes here, while editionBytes below is the 20
  // GiB the edition takes once unpacked.
  EXPECT_EQ(plan->imageBytes, imageBytes.size());
  // The published digest is 64 times "a", which is not the digest of the test file. Equality
  // therefore shows that the digest handed over is carried into the plan and not computed again.
  EXPECT_EQ(plan->imageSha256, publishedSha256);
  EXPECT_EQ(plan->index, 1);
  EXPECT_EQ(plan->edition, "Windows 11 专业版");
  EXPECT_EQ(plan->editionBytes, editionBytes);
  EXPECT_FALSE(plan->cleanInstall);
  EXPECT_EQ(plan->entry, entryId);
  EXPECT_EQ(plan->ramdiskOptions, optionsId);

  // The boot image is the recovery image's copy (the double left it as it was), boot.sdi the
  // running Windows' UEFI one; the markers on the store and the target, none for a boot volume.
  EXPECT_EQ(readFile("D:\\StarSail\\modern\\boot.wim"), winreBytes);
  EXPECT_EQ(readFile("D:\\StarSail\\modern\\boot.sdi"), "EFI boot.sdi");
  EXPECT_FALSE(exists(mountDir));
  EXPECT_EQ(readFile("D:" + markerFileName(VolumeRole::store)), markerText(plan->token));
  EXPECT_EQ(readFile("C:" + markerFileName(VolumeRole::target)), markerText(plan->token));
  EXPECT_FALSE(exists("C:" + markerFileName(VolumeRole::boot)));
  // The recovery partition's lent letter went back.
  EXPECT_TRUE(fake::machine().lentLetters.empty());

  // The record is compared byte for byte. Disk 0 and partition 5 are what the fixture gives D:,
  // the drive that holds the boot files. The entry stands before its options, the same order in
  // which a failed staging deletes them.
  EXPECT_EQ(readFile("C:\\StarSail\\handoff.state"),
            "reason=modern\r\nbootPartition=D:\r\nbootDisk=0\r\nbootPartitionNumber=5\r\nbootMenu=bcd\r\n"
            "bcdEditor=bcdedit.exe\r\nbcdStore=system\r\nentry=" + entryId + "\r\nentry=" + optionsId +
                "\r\nrestart=requested\r\n");
}

// Here Windows 7 and BIOS together change the commands: DISM's older /Mount-Wim and /Unmount-Wim
// forms, manage-bde without a reboot count, winload.exe as the loader and the PCAT boot.sdi.
TEST_F(ModernStagingTest, AWholeStagingOnBiosWithWindows7) {
  fake::machine().windowsVersion = "6.1";
  writeFile("C:\\bootmgr", "BOOTMGR");
  writeFile("C:\\boot\\BCD", "regf store");
  ModernHandOver h = uefiHandOver();
  h.facts.firmware = {FirmwareType::bios, std::nullopt};
  h.facts.style = PartitionStyle::mbr;
  h.facts.esp.reset();
  // With BitLocker on, the suspension must be the first command run, ahead of the mount.
  h.facts.systemBitLocker = BitLockerState::on;
  // The active partition is also the target here. This takes the clean install out of the question
  // and puts the boot marker on C:.
  h.activePartition = "C:";
  h.imageSha256.clear();  // an unchecked image: its digest is computed for the plan
  // Answers are button numbers counted from one, so this is the confirmation.
  fake::kit().answers = {1};
  ASSERT_TRUE(stageModernReinstall(h));
  // C: holds the boot files that start the agent: a format of C: is not offered.
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].buttons, (std::vector<std::string>{"确认执行", "取消操作"}));

  std::vector<std::string> expected = {
      "C:\\WINDOWS\\system32\\manage-bde.exe -protectors -disable C:",
      dism + " /Mount-Wim /WimFile:D:\\StarSail\\modern\\boot.wim /Index:1 /MountDir:" + mountDir,
      dism + " /Unmount-Wim /MountDir:" + mountDir + " /Commit"};
  for (const std::string& c : bcdCommands("winload.exe")) expected.push_back(c);
  EXPECT_EQ(runLines(), expected);
  const auto plan = parsePlan(readFile("D:\\StarSail\\modern\\plan.ini"));
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->firmware, Firmware::bios);
  EXPECT_FALSE(plan->cleanInstall);
  // The digest is expected to be that of the file on D:, since the hand-over's own was cleared
  // above.
  EXPECT_EQ(plan->imageSha256, imageSha256());
  EXPECT_EQ(readFile("D:\\StarSail\\modern\\boot.sdi"), "PCAT boot.sdi");
  // C: is the target and holds the boot files: it carries both markers.
  EXPECT_EQ(readFile("C:" + markerFileName(VolumeRole::boot)), markerText(plan->token));
  EXPECT_EQ(readFile("C:" + markerFileName(VolumeRole::target)), markerText(plan->token));
  EXPECT_EQ(fake::machine().restartRequests, 1);
}

// The image is on D: and the machine starts by UEFI, so formatting C: would destroy neither the
// image nor the boot files; the question has three buttons and the second is the clean install.
TEST_F(ModernStagingTest, ACleanInstallOnUefiIsWhatThePlanSays) {
  fake::kit().answers = {2};  // 全新安装
  ASSERT_TRUE(stageModernReinstall(uefiHandOver()));
  const auto plan = parsePlan(readFile("D:\\StarSail\\modern\\plan.ini"));
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->cleanInstall);
}

TEST_F(ModernStagingTest, AnImageOnTheTargetOffersNoCleanInstall) {
  // 40 GiB is enough to reach the question with the image on C: itself; 22 GiB is refused before
  // it in the test below. The helper adds the image to C: and takes `filesBefore` again, so the
  // comparison at the end includes that file.
  ModernHandOver h = singlePartitionHandOver(std::uint64_t(40) << 30);
  fake::kit().answers = {2};  // the second of two buttons: cancel
  const StepResult staged = stageModernReinstall(h);
  // Cancelling is reported like a failure, as a false result, but after one box: no notice follows
  // the question.
  EXPECT_FALSE(staged);
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].buttons, (std::vector<std::string>{"确认执行", "取消操作"}));
  EXPECT_TRUE(runLines().empty());
  EXPECT_EQ(filesOnMachine(), filesBefore);
}

// Refusals before the question: nothing is run, nothing is written, the notice says what to do.
TEST_F(ModernStagingTest, RefusedBeforeTheQuestion) {
  // Each case breaks one thing, in the hand-over or on the machine, and names a piece of the
  // notice it must lead to. In the single-partition case 22 GiB would satisfy the preflight for
  // this 20 GiB edition; the staging needs more room there.
  struct Case {
    const char* what;
    std::function<void(ModernHandOver&)> arrange;
    std::string noticePart;
  } cases[] = {
      {"no recovery image and no PE image",
       [](ModernHandOver& h) { h.facts.recovery = RecoveryFacts{}; }, "reagentc /enable"},
      {"recovery enabled but its image gone",
       [](ModernHandOver&) { std::filesystem::remove(fake::letterlessPath(0, 4, "\\Recovery\\WindowsRE\\winre.wim")); },
       "reagentc /enable"},
      {"not enough room on a single partition",
       [this](ModernHandOver& h) { h = singlePartitionHandOver(std::uint64_t(22) << 30); }, "C:盘空间不足"},
      {"not enough room for the boot image on the store",
       [](ModernHandOver&) { fake::machine().drives['D'].freeBytes = std::uint64_t(1) << 20; }, "D:盘空间不足"},
      {"an ARM64 machine", [](ModernHandOver& h) { h.facts.architecture = 12; }, "ARM64"},
      {"a build without the agent", [](ModernHandOver&) { fake::removePayload("StarSailAgent-x64.exe"); },
       "StarSailAgent.exe"},
      {"no boot.sdi", [](ModernHandOver&) { std::filesystem::remove(fake::hostPath("C:\\WINDOWS\\Boot\\DVD\\EFI\\boot.sdi")); },
       "boot.sdi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework ran SetUp once for the whole test. Running it again gives each case a machine
    // without the previous case's removed files or small disk.
    SetUp();
    ModernHandOver h = uefiHandOver();
    c.arrange(h);
    // Taken after `arrange`, which may itself remove or add files; the snapshot from SetUp would
    // count those as the staging's doing.
    filesBefore = filesOnMachine();
    EXPECT_FALSE(stageModernReinstall(h));
    // A single box means that the notice came without the question. ASSERT guards the index in the
    // next line.
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find(c.noticePart), std::string::npos) << boxTexts()[0];
    EXPECT_TRUE(runLines().empty());
    EXPECT_EQ(filesOnMachine(), filesBefore);
    EXPECT_EQ(fake::machine().restartRequests, 0);
    // Reading the recovery image needs a letter lent to its partition, and a refusal must give it
    // back as well.
    EXPECT_TRUE(fake::machine().lentLetters.empty());
  }
}

// Failures after the question: everything done so far is taken back, the latest first.
TEST_F(ModernStagingTest, AFailureTakesEverythingBack) {
  // Expected last in the undo, because the suspension is the first thing the staging does.
  const std::string resume = "C:\\WINDOWS\\system32\\manage-bde.exe -protectors -enable C:";
  const std::string discard = dism + " /Unmount-Image /MountDir:" + mountDir + " /Discard";
  const std::string deleteEntry = "bcdedit.exe /delete " + entryId, deleteOptions = "bcdedit.exe /delete " + optionsId;
  // The expected ends show how far each case got. A failed suspension leaves nothing to undo, so
  // no -enable follows. A failed mount is still discarded, as is a failed commit. The target
  // marker fails after the commit and before the BCD commands, so just BitLocker is resumed.
  // plan.ini and the record come after the BCD commands, so the entry and its options are deleted
  // too.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string noticePart;
    std::vector<std::string> lastRuns;  // the run lines the staging ends with
  } cases[] = {
      {"BitLocker not suspended", [] { fake::machine().exitCodes["manage-bde.exe"] = [](const std::string&) { return 1ul; }; },
       "BitLocker", {"C:\\WINDOWS\\system32\\manage-bde.exe -protectors -disable C: -RebootCount 3"}},
      {"the mount fails",
       [] { fake::machine().exitCodes["dism.exe"] = [](const std::string& c) { return c.find("/Mount-Image") != std::string::npos ? 1ul : 0ul; }; },
       "DISM", {dism + " /Mount-Image /ImageFile:D:\\StarSail\\modern\\boot.wim /Index:1 /MountDir:" + mountDir, discard, resume}},
      {"the commit fails",
       [] { fake::machine().exitCodes["dism.exe"] = [](const std::string& c) { return c.find("/Commit") != std::string::npos ? 1ul : 0ul; }; },
       "DISM", {dism + " /Unmount-Image /MountDir:" + mountDir + " /Commit", discard, resume}},
      {"the agent cannot be written into the image",
       [] { fake::machine().writeFaults[fake::pathKey(mountDir + "\\StarSail\\StarSailAgent.exe")] = fake::WriteFault::truncated; },
       "DISM", {dism + " /Mount-Image /ImageFile:D:\\StarSail\\modern\\boot.wim /Index:1 /MountDir:" + mountDir, discard, resume}},
      {"the target marker cannot be written",
       [] { fake::machine().writeFaults[fake::pathKey("C:" + markerFileName(VolumeRole::target))] = fake::WriteFault::refused; },
       "文件写入失败", {dism + " /Unmount-Image /MountDir:" + mountDir + " /Commit", resume}},
      {"plan.ini cannot be written",
       [] { fake::machine().writeFaults["d:\\starsail\\modern\\plan.ini"] = fake::WriteFault::refused; },
       "文件写入失败", {"bcdedit.exe /bootsequence " + entryId, deleteEntry, deleteOptions, resume}},
      {"the record cannot be written",
       [] { fake::machine().writeFaults["c:\\starsail\\handoff.state"] = fake::WriteFault::refused; },
       "文件写入失败", {"bcdedit.exe /bootsequence " + entryId, deleteEntry, deleteOptions, resume}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ModernHandOver h = uefiHandOver();
    // The fixture has BitLocker off; turning it on makes the resume command part of the undo in
    // the cases that get past the suspension.
    h.facts.systemBitLocker = BitLockerState::on;
    c.arrange();
    EXPECT_FALSE(stageModernReinstall(h));
    const std::vector<std::string> runs = runLines();
    // The next line steps back from the end by the expected count, which would leave the vector if
    // fewer commands had run.
    ASSERT_GE(runs.size(), c.lastRuns.size());
    EXPECT_EQ(std::vector<std::string>(runs.end() - std::ptrdiff_t(c.lastRuns.size()), runs.end()), c.lastRuns);
    ASSERT_EQ(boxTexts().size(), 2u);  // the question, then the notice
    EXPECT_NE(boxTexts()[1].find(c.noticePart), std::string::npos) << boxTexts()[1];
    EXPECT_EQ(filesOnMachine(), filesBefore);
    // Asks for the folder itself, in addition to the files compared above.
    EXPECT_FALSE(exists("D:\\StarSail"));
    EXPECT_EQ(fake::machine().restartRequests, 0);
  }
}

// A command of the BCD editor that fails at any place: what was created is deleted again, the
// entry before its options.
TEST_F(ModernStagingTest, ABcdCommandThatFailsAtEachPlace) {
  // Twelve is the length of the list from `bcdCommands`; a command added there needs a higher
  // bound here.
  for (std::size_t failing = 0; failing < 12; ++failing) {
    SCOPED_TRACE("command " + std::to_string(failing + 1));
    SetUp();
    // std::function keeps its own copy of the lambda, so the counter is shared by pointer and
    // copies go on counting together.
    auto count = std::make_shared<std::size_t>(0);
    auto failingExit = [count, failing](const std::string& c) {
      // Deletions are neither counted nor failed, so the undo can succeed. The old count is
      // compared: with `failing` at 0 the very first command fails, and later ones pass.
      return c.find(" /delete ") == std::string::npos && (*count)++ == failing ? 1ul : 0ul;
    };
    fake::machine().exitCodes["bcdedit.exe"] = failingExit;
    EXPECT_FALSE(stageModernReinstall(uefiHandOver()));
    std::vector<std::string> runs = runLines();
    const std::vector<std::string> commands = bcdCommands("winload.efi");
    // Takes the commands up to and including the failing one: `failing` at 3 gives four, ending
    // with the creation of the entry.
    std::vector<std::string> expectedTail(commands.begin(), commands.begin() + std::ptrdiff_t(failing) + 1);
    // Index 3 is the creation of the entry. The double prints the identifier even when the exit
    // code is 1, so an object whose creation reported failure is expected to be deleted as well.
    // The same holds for the options at index 0. With `failing` at 1 the tail is two commands and
    // one deletion.
    if (failing >= 3) expectedTail.push_back("bcdedit.exe /delete " + entryId);
    expectedTail.push_back("bcdedit.exe /delete " + optionsId);
    ASSERT_GE(runs.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(runs.end() - std::ptrdiff_t(expectedTail.size()), runs.end()), expectedTail);
    EXPECT_NE(boxTexts().back().find("启动项添加失败"), std::string::npos);
    EXPECT_EQ(filesOnMachine(), filesBefore);
    EXPECT_EQ(fake::machine().restartRequests, 0);
  }
}

// A refused restart does not undo the staging: the result stays a success, the plan stays on D:,
// and the last box tells the user that the restart did not happen.
TEST_F(ModernStagingTest, ARefusedRestartIsTold) {
  fake::machine().restartRefused = true;
  EXPECT_TRUE(stageModernReinstall(uefiHandOver()));
  EXPECT_NE(boxTexts().back().find("电脑未能自动重启"), std::string::npos);
  EXPECT_TRUE(exists("D:\\StarSail\\modern\\plan.ini"));
}

}  // namespace
}  // namespace starsail::test
