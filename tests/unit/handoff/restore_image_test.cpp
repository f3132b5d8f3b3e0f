// restoreImage on the fake machine, one scenario per row: which path it takes, what it asks,
// what it starts, what it writes where, and whether it restarts.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>

#include "state/app_state.h"
#include "handoff/notice.h"
#include "handoff/record/handoff_state.h"
#include "handoff/restore_image.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/handoff_fixture.h"
#include "util/codepage.h"

namespace starsail::test {
namespace {

// Asks whether to go ahead with the reinstall and automatic restart. boxTexts() is compared
// exactly, so a row whose only box is a notice also proves that the refusal came before this
// question.
const std::string confirmation = "确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？";
// Seventeen bytes, enough to be a non-empty image. The row about a full store root depends on this
// size being larger than the room it leaves.
const std::string imageBytes = "GHOST IMAGE BYTES";

// Expected batch text for a SATA hand-off. The source is disk:partition:\path and the target
// disk:partition, with disks counted from 1, so D:\WIN7.GHO on Windows' disk 0, partition 2 is
// "1:2:\WIN7.GHO". The ":1" after the quoted path picks the partition inside the image. The tests
// that pass "IDE" expect the same command without -noide and spell it out themselves.
std::string dosTxt(const std::string& source, const std::string& target) {
  return "@ECHO OFF\r\nGhost.exe -noide -clone,mode=pload,src=\"" + source + "\":1,dst=" + target +
         " -fro -crcignore -ntc- -ntexact -sure -fx -nousb";
}

// The BCD editor's commands run with runProgram for a registration on the boot partition.
std::vector<std::string> bcdCalls(const std::string& bootPartition) {
  // Every command names the store explicitly, so the expected text changes with the partition the
  // files go to: "S:" gives "bcdedit.exe /store S:\boot\BCD".
  const std::string e = "bcdedit.exe /store " + bootPartition + "\\boot\\BCD";
  // The order is part of the contract: rows about a failure halfway index into this list, where
  // [2] sets the device and [4] the boot sequence. The /create command is not listed, though the
  // log test expects to see it between the export and the registration.
  return {e + " /export " + bootPartition + "\\Boot\\BCD_",
          e + " /set " + createdId + " path \\smldr.mbr",
          e + " /set " + createdId + " device partition=" + bootPartition,
          e + " /displayorder " + createdId + " /addlast",
          e + " /bootsequence " + createdId,
          e + " /timeout 2"};
}

// The first list is taken by value, so appending works on a copy and the caller's list stays as it
// was.
std::vector<std::string> plus(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Expected command line for Ghost running inside Windows. Here the source is an ordinary Windows
// path, while the target is still disk:partition. The two blanks before -batch matter, because
// command lines are compared character by character.
std::string liveGhost(const std::string& image, const std::string& target) {
  return "ghost32.exe -clone,mode=pload,src=\"" + image + "\":1,dst=" + target +
         " -fro -crcignore -ntc- -ntexact -sure -fx  -batch -fmount";
}

// One row of a scenario table. Rows are filled by position, so a new field belongs at the end with
// a default, as nothingWritten has; inserted earlier, it would shift the values of every row.
struct RestoreCase {
  const char* what;
  // Runs after arrangeMachine(), so a row states only its difference from the standard machine and
  // may replace drives, files or settings made there.
  std::function<void()> arrange;
  // In the order restoreImage takes them. For the boot partition, ":" means an active partition
  // without a letter and "" means that none is known.
  std::string bootPartition, systemDrive, targetDrive, imagePath;
  std::vector<std::string> boxes;  // texts, in order
  std::vector<std::string> calls;  // runProgram command lines, in order
  // Whether a restart was requested, not whether it took place: the row in which Windows refuses
  // the restart still has true here.
  bool restarted;
  // An empty value is a check too: run() then requires that none of the drives it looks at has a
  // dos.txt.
  std::string dosTxtDrive;  // where dos.txt must be ("" nowhere)
  std::string dosTxt;
  // False makes no claim about the files. Rows that stop after work has begun, such as a cancelled
  // copy or a failed write, leave it so; rows refused up front set it.
  bool nothingWritten = false;  // every file of the machine as before
};

// Runs table rows against restoreImage. Each row gets a freshly set up machine, and the state it
// leaves stays readable until the next SetUp(), which is why several tests run their first row
// again after the loop and then look at details.
class RestoreImageTest : public HandOffTest {
 protected:
  // The standard machine: Windows 7 with a fixed D: holding the image and serving as image store,
  // and a USB stick as E:. Rows change this picture in their arrange step.
  void arrangeMachine() {
    makeWin7Machine();
    // The facts are disk (from 0), partition (from 1), kind of drive and free bytes. The cast
    // comes before the shift because 200 << 30 does not fit in an int.
    fake::addDrive('D', {0, 2, 2, std::uint64_t(200) << 30});
    fake::addDrive('E', {1, 1, 1, std::uint64_t(8) << 30});  // a USB stick, second disk
    writeFile("D:\\WIN7.GHO", imageBytes);
    appState().imageStoreRoot = "D:\\";
  }

  // Sets up, arranges, calls restoreImage once and checks boxes, commands, restart requests and
  // files. It calls SetUp() itself, since the test framework does so only once per test and a
  // table holds many rows.
  void run(const RestoreCase& c) {
    SCOPED_TRACE(c.what);
    SetUp();
    arrangeMachine();
    c.arrange();
    // Taken after the row's arrange step, so files the row puts in place count as already there
    // and only restoreImage's own changes show up.
    const auto before = filesOnMachine();
    // Copies, because restoreImage can change its arguments: with F: given as boot partition it
    // may come back as "C:". The row stays const and can be run again.
    std::string boot = c.bootPartition, system = c.systemDrive, target = c.targetDrive, image = c.imagePath;
    // Table rows always run as "SATA", which is why dosTxt() contains -noide.
    restoreImage(boot, system, target, image, "SATA", 1);
    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_EQ(programCalls(), c.calls);
    EXPECT_EQ(fake::machine().restartRequests, c.restarted ? 1 : 0);
    // Looks at every listed drive, not just the expected one, so a file put on the wrong partition
    // fails the row. S: and the lent Z: are not covered; the System Reserved test checks those
    // itself.
    for (const char* drive : {"C:", "D:", "E:", "F:"}) {
      const bool expected = c.dosTxtDrive == drive;
      EXPECT_EQ(exists(std::string(drive) + "\\dos.txt"), expected) << drive;
      if (expected) {
        // The three files belong together: the loader, the batch and the DOS image must all be on
        // the same partition with their full contents.
        EXPECT_EQ(readFile(std::string(drive) + "\\smldr"), loaderBytes);
        EXPECT_EQ(readFile(std::string(drive) + "\\dos.txt"), c.dosTxt);
        EXPECT_EQ(readFile(std::string(drive) + "\\smdos.ima"), dosImageBytes);
      }
    }
    if (c.nothingWritten) EXPECT_EQ(filesOnMachine(), before);
  }
};

// When the target is the system drive, Windows cannot be overwritten while it runs, so the work is
// staged for the next start: one question, hand-off files on C:, a boot entry, a restart. The rows
// also show that "C", "c:\" and "C:" name the same target.
TEST_F(RestoreImageTest, StagedReinstallOfTheSystemDrive) {
  const RestoreCase cases[] = {
      {"Windows 7", [] {}, "C:", "C:", "C:", "D:\\WIN7.GHO", {confirmation}, bcdCalls("C:"), true, "C:",
       dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"Windows XP",
       [this] {
         // Windows XP starts by boot.ini instead of a BCD store. The expected attrib pair takes
         // the file's protective attributes off before the edit and puts them back afterwards; no
         // bcdedit command may run.
         makeXpMachine();
       },
       "C:", "C:", "C:", "D:\\WIN7.GHO", {confirmation},
       {"attrib -s -r -h C:\\boot.ini", "attrib +s +r +h C:\\boot.ini"}, true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"the target as a bare letter is the system drive", [] {}, "C:", "C:", "C", "D:\\WIN7.GHO", {confirmation},
       bcdCalls("C:"), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"the target in lower case is the system drive too", [] {}, "C:", "C:", "c:\\", "D:\\WIN7.GHO", {confirmation},
       bcdCalls("C:"), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"the countdown runs out", [] { fake::kit().answers = {1}; }, "C:", "C:", "C:", "D:\\WIN7.GHO", {confirmation},
       bcdCalls("C:"), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
  };
  for (const RestoreCase& c : cases) run(c);
}

// The files must be where the machine starts from. An active partition without boot files gives
// way to the system drive on the same disk, and diskpart then has to move the active flag there.
// If no active partition is known, C: is used and diskpart is not run.
TEST_F(RestoreImageTest, WhereTheHandOffFilesGo) {
  const RestoreCase cases[] = {
      {"another active partition on the first disk is replaced by the system drive's",
       [] { fake::addDrive('F', {0, 3, 2, {}}); }, "F:", "C:", "C:", "D:\\WIN7.GHO", {confirmation},
       plus(bcdCalls("C:"), {"diskpart /s C:\\TEMP\\diskpart.txt"}), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"a letterless active partition without boot files likewise",
       [] {
         // The probe counts disks from 1, so "1.3" is the same partition as disk 0, partition 3 on
         // the fake machine. That number is how a partition without a letter can be told apart.
         appState().diskProbeOutput = "DISK: 1 SATA\r\n1.3: (8.0GB) Primary NTFS Active Volume l:[]\r\n";
         fake::addLetterlessPartition(0, 3);
       },
       ":", "C:", "C:", "D:\\WIN7.GHO", {confirmation},
       plus(bcdCalls("C:"), {"diskpart /s C:\\TEMP\\diskpart.txt"}), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"no active partition known", [] {}, "", "C:", "C:", "D:\\WIN7.GHO", {confirmation}, bcdCalls("C:"), true, "C:",
       dosTxt("1:2:\\WIN7.GHO", "1:1")},
  };
  for (const RestoreCase& c : cases) run(c);
  // The script of the first row.
  run(cases[0]);
  // diskpart counts disks from 0 but partitions from 1, so C: is disk 0, partition 1 here while
  // Ghost in DOS calls it 1:1. Mixing the two countings would address another disk.
  EXPECT_EQ(readFile("C:\\TEMP\\diskpart.txt"), "select disk 0\r\nselect partition 1\r\nactive");
}

// Ghost in DOS must find the image on a local disk that it is not overwriting. An image on a USB
// stick or on the target partition is therefore copied to the store root first, losing its folder:
// E:\Sys\WIN7.GHO becomes D:\WIN7.GHO and is read as 1:2:\WIN7.GHO. With nowhere to copy it, the
// restore is refused before the question.
TEST_F(RestoreImageTest, WhereGhostReadsTheImage) {
  const RestoreCase cases[] = {
      {"an image on a USB stick is copied to the image store root", [] { writeFile("E:\\Sys\\WIN7.GHO", imageBytes); },
       "C:", "C:", "C:", "E:\\Sys\\WIN7.GHO", {confirmation}, bcdCalls("C:"), true, "C:",
       dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"an image on the partition being restored is copied to the image store root",
       [] { writeFile("C:\\Images\\XP.GHO", imageBytes); }, "C:", "C:", "C:", "C:\\Images\\XP.GHO", {confirmation},
       bcdCalls("C:"), true, "C:", dosTxt("1:2:\\XP.GHO", "1:1")},
      {"an image on the partition being restored, no image store root",
       [] {
         writeFile("C:\\Images\\XP.GHO", imageBytes);
         // Without a store root there is nowhere to keep the image while C: is overwritten, so
         // nothing is asked or written.
         appState().imageStoreRoot.clear();
       },
       "C:", "C:", "C:", "C:\\Images\\XP.GHO", {std::string(notice::noPlaceForImage)}, {}, false, "", "", true},
      {"an image on a USB stick, the store root without room for it",
       [] {
         writeFile("E:\\WIN7.GHO", imageBytes);
         // Four bytes of room against an image of seventeen. Both come to 0KB in the message,
         // which is why the expected text needs 0KB and finds only 0KB.
         fake::addDrive('D', {0, 2, 2, std::uint64_t(4)});
       },
       "C:", "C:", "C:", "E:\\WIN7.GHO",
       {"映像文件需要先复制到其它本地磁盘，需要0KB，但D:盘只有0KB可用，请清理D:盘，或将映像文件放到要还原的分区以外的本地磁盘后重试！"},
       {}, false, "", "", true},
      {"an image on a USB stick, the store root on the stick itself",
       [] {
         writeFile("E:\\WIN7.GHO", imageBytes);
         // The store root is on the same removable drive as the image, so copying would gain
         // nothing and the answer is the same as with no store at all.
         appState().imageStoreRoot = "E:\\";
       },
       "C:", "C:", "C:", "E:\\WIN7.GHO", {std::string(notice::noPlaceForImage)}, {}, false, "", "", true},
      {"the copy is cancelled in the shell's window",
       [] {
         writeFile("E:\\WIN7.GHO", imageBytes);
         // The copy starts only after the confirmation, so that box is expected. Cancelling is the
         // user's own choice: no further notice, no command and no restart follow.
         fake::machine().shellCopyOutcome = fake::ShellCopyOutcome::cancelled;
       },
       "C:", "C:", "C:", "E:\\WIN7.GHO", {confirmation}, {}, false, "", ""},
      {"the image does not exist", [] {}, "C:", "C:", "C:", "D:\\NONE.GHO", {std::string(notice::imageMissing)}, {},
       false, "", "", true},
      {"the image is empty", [] { writeFile("D:\\WIN7.GHO", ""); }, "C:", "C:", "C:", "D:\\WIN7.GHO",
       {std::string(notice::imageMissing)}, {}, false, "", "", true},
  };
  for (const RestoreCase& c : cases) run(c);
  // Later rows have reset the machine, so the first one runs again to leave its copy list and
  // files for the checks below.
  run(cases[0]);
  EXPECT_EQ(fake::machine().shellCopies,
            (std::vector<std::pair<std::string, std::string>>{{"E:\\Sys\\WIN7.GHO", "D:\\WIN7.GHO"}}));
  EXPECT_EQ(readFile("D:\\WIN7.GHO"), imageBytes);
}

// Three kinds of stop. A refusal shows only its notice and leaves the machine's files untouched.
// Cancelling the countdown shows only the question, also with nothing written. A failure after the
// confirmation shows the question and then a notice, and what was already done is taken back. None
// of them restarts.
TEST_F(RestoreImageTest, RefusedOrStoppedBeforeTheBootMenuChanges) {
  const RestoreCase cases[] = {
      {"cancel in the countdown", [] { fake::kit().answers = {2}; }, "C:", "C:", "C:", "D:\\WIN7.GHO", {confirmation},
       {}, false, "", "", true},
      {"the loader cannot be written",
       [] { fake::machine().writeFaults["c:\\smldr"] = fake::WriteFault::refused; }, "C:", "C:", "C:", "D:\\WIN7.GHO",
       {confirmation, std::string(notice::writeFailed)}, {}, false, "", ""},
      {"the DOS image is cut short",
       [] { fake::machine().writeFaults["c:\\smdos.ima"] = fake::WriteFault::truncated; }, "C:", "C:", "C:",
       "D:\\WIN7.GHO", {confirmation, std::string(notice::writeFailed)}, {}, false, "", ""},
      {"the BCD editor gives no identifier: the hand-off files go again",
       [] { fake::machine().consolePrograms["bcdedit.exe"] = [](const std::string&) { return std::string(); }; }, "C:",
       "C:", "C:", "D:\\WIN7.GHO", {confirmation, std::string(notice::bootEntryFailed)},
       {"bcdedit.exe /store C:\\boot\\BCD /export C:\\Boot\\BCD_"}, false, "", ""},
      {"the entry's device cannot be set: the entry is deleted again",
       [] {
         // The text " device " occurs only in the third command of bcdCalls(), so the export and
         // the path succeed first. The expected calls stop there and end with the deletion of the
         // new entry.
         fake::machine().exitCodes["bcdedit.exe"] = [](const std::string& commandLine) {
           return commandLine.find(" device ") != std::string::npos ? 1ul : 0ul;
         };
       },
       "C:", "C:", "C:", "D:\\WIN7.GHO", {confirmation, std::string(notice::bootEntryFailed)},
       {bcdCalls("C:")[0], bcdCalls("C:")[1], bcdCalls("C:")[2],
        "bcdedit.exe /store C:\\boot\\BCD /delete " + createdId},
       false, "", ""},
      {"a Windows version without a known boot menu", [] { fake::machine().windowsVersion = "6.3"; }, "C:", "C:", "C:",
       "D:\\WIN7.GHO", {std::string(notice::unsupportedWindows)}, {}, false, "", "", true},
      {"a build without the loader", [] { fake::removePayload("smldr"); }, "C:", "C:", "C:", "D:\\WIN7.GHO",
       {std::string(notice::developmentBuild)}, {}, false, "", "", true},
      {"the test build's stand-ins on a real machine",
       [] {
         fake::resetPayloads();
         fake::machine().testMachine = false;
       },
       "C:", "C:", "C:", "D:\\WIN7.GHO", {std::string(notice::standInPayloads)}, {}, false, "", "", true},
      {"no BCD store on the boot partition",
       [] { std::filesystem::remove(fake::hostPath("C:\\boot\\BCD")); }, "C:", "C:", "C:", "D:\\WIN7.GHO",
       {std::string(notice::bootFilesMissing)}, {}, false, "", "", true},
      {"a letterless active partition the probe does not number",
       [] { fake::addDrive('C', {1, 1, 2, {}}); }, ":", "C:", "C:", "D:\\WIN7.GHO",
       {std::string(notice::activePartitionUnreachable)}, {}, false, "", "", true},
      {"an active partition without boot files, the system drive on another disk",
       [] {
         // C: does have boot files, but moving it to disk 1 rules out the fallback: setting the
         // active flag on another disk would not change what the first disk starts.
         fake::addDrive('C', {1, 1, 2, {}});
         fake::addDrive('F', {0, 1, 2, {}});
       },
       "F:", "C:", "C:", "D:\\WIN7.GHO", {std::string(notice::bootFilesMissing)}, {}, false, "", "", true},
      {"the system drive is not known", [] {}, "C:", "", "C:", "D:\\WIN7.GHO",
       {std::string(notice::systemDriveUnknown)}, {}, false, "", "", true},
      {"the target has no disk numbers", [] {}, "C:", "C:", "Q", "D:\\WIN7.GHO",
       {std::string(notice::diskNumbersUnknown)}, {}, false, "", "", true},
  };
  for (const RestoreCase& c : cases) run(c);
}

// When the target is not the system drive, Ghost runs inside Windows at once: no confirmation box,
// no hand-off files, no boot entry. The image may stay on a USB stick, since Windows can read it
// there; only an image on the target itself has to be copied first.
TEST_F(RestoreImageTest, LiveRestoreOntoAnotherPartition) {
  const std::string done(notice::liveRestoreDone);
  const RestoreCase cases[] = {
      {"writes Ghost for Windows, runs it, reports and restarts", [] { writeFile("C:\\Images\\XP.GHO", imageBytes); },
       "C:", "C:", "D:", "C:\\Images\\XP.GHO", {done}, {liveGhost("C:\\Images\\XP.GHO", "1:2")}, true, "", ""},
      {"an image on a USB stick is read where it lies", [] { writeFile("E:\\XP.GHO", imageBytes); }, "C:", "C:", "D",
       "E:\\XP.GHO", {done}, {liveGhost("E:\\XP.GHO", "1:2")}, true, "", ""},
      {"an image on the target partition is copied to the store root first",
       [] {
         // The store root is moved off the target. The next row keeps it on D:, where the image
         // would be overwritten together with its copy, and expects a refusal.
         fake::addDrive('F', {1, 2, 2, std::uint64_t(50) << 30});
         appState().imageStoreRoot = "F:\\";
       },
       "C:", "C:", "D:", "D:\\WIN7.GHO", {done}, {liveGhost("F:\\WIN7.GHO", "1:2")}, true, "", ""},
      {"an image on the target partition with the store root there too", [] {}, "C:", "C:", "D:", "D:\\WIN7.GHO",
       {std::string(notice::noPlaceForImage)}, {}, false, "", "", true},
      {"Ghost for Windows cannot be started",
       [] {
         writeFile("C:\\Images\\XP.GHO", imageBytes);
         // The fake machine records the command line even if the program cannot start, so the call
         // is still expected although nothing ran.
         fake::machine().missingPrograms.push_back("ghost32.exe");
       },
       "C:", "C:", "D:", "C:\\Images\\XP.GHO", {std::string(notice::ghostNotStarted)},
       {liveGhost("C:\\Images\\XP.GHO", "1:2")}, false, "", ""},
      {"Ghost for Windows ends with an error: no success, no restart",
       [] {
         writeFile("C:\\Images\\XP.GHO", imageBytes);
         // A program that started but returned 1 gets a different notice from one that never
         // started. Both leave out the success message and the restart.
         fake::machine().exitCodes["ghost32.exe"] = [](const std::string&) { return 1ul; };
       },
       "C:", "C:", "D:", "C:\\Images\\XP.GHO", {std::string(notice::ghostFailed)},
       {liveGhost("C:\\Images\\XP.GHO", "1:2")}, false, "", ""},
      {"the target is the partition the machine starts from",
       [] {
         // F: has its own boot files and is where the machine starts from. Overwriting it would
         // leave the machine unable to start, so it is refused as a target.
         fake::addDrive('F', {0, 3, 2, {}});
         writeFile("F:\\bootmgr", "BOOTMGR");
         writeFile("F:\\boot\\BCD", "regf store");
       },
       "F:", "C:", "F:", "D:\\WIN7.GHO", {std::string(notice::targetHoldsBootFiles)}, {}, false, "", "", true},
      {"the target is the boot partition, named in lower case",
       [] { fake::addDrive('F', {0, 3, 2, {}}); }, "F:", "C:", "f", "D:\\WIN7.GHO",
       {std::string(notice::targetHoldsBootFiles)}, {}, false, "", "", true},
      {"no active partition known, and the target holds the boot files",
       [] {
         // With no boot partition to compare with, the boot files on the target itself give it
         // away.
         writeFile("D:\\bootmgr", "BOOTMGR");
         writeFile("D:\\boot\\BCD", "regf store");
         // The image is kept off the target, so the refusal can only come from the boot files and
         // not from a missing place for the image.
         writeFile("C:\\Images\\XP.GHO", imageBytes);
       },
       "", "C:", "D:", "C:\\Images\\XP.GHO", {std::string(notice::targetHoldsBootFiles)}, {}, false, "", "", true},
      {"a letterless active partition, and the target holds the boot files",
       [] {
         // For ":" there is no letter to compare with the target either, so the target's own files
         // decide here as well.
         writeFile("D:\\bootmgr", "BOOTMGR");
         writeFile("D:\\boot\\BCD", "regf store");
         writeFile("C:\\Images\\XP.GHO", imageBytes);
       },
       ":", "C:", "D:", "C:\\Images\\XP.GHO", {std::string(notice::targetHoldsBootFiles)}, {}, false, "", "", true},
      {"a build without Ghost for Windows",
       [] {
         writeFile("C:\\Images\\XP.GHO", imageBytes);
         // No ghost32.exe is in the Windows folder on this machine, so without the payload there
         // is nothing to run. A copy already there would be used, as a later test shows.
         fake::removePayload("ghost32.exe");
       },
       "C:", "C:", "D:", "C:\\Images\\XP.GHO", {std::string(notice::developmentBuild)}, {}, false, "", "", true},
  };
  for (const RestoreCase& c : cases) run(c);
  run(cases[0]);
  EXPECT_EQ(readFile("C:\\WINDOWS\\ghost32.exe"), "MZ ghost32");
  // Stops the test here if the count is wrong, because the next lines index the first call.
  ASSERT_EQ(fake::machine().programCalls.size(), 1u);
  // Ghost's window stays visible so that the user can follow the restore, unlike the hand-off
  // programs, which run hidden.
  EXPECT_FALSE(fake::machine().programCalls[0].hidden);
  // The exit code decides between success and failure, so the call has to wait for the program to
  // end.
  EXPECT_TRUE(fake::machine().programCalls[0].wait);
}

// The active partition moves only once the files, the entry and the record are in place; when
// it cannot move, the entry and the files are taken back and the machine does not restart.
TEST_F(RestoreImageTest, TheActivePartitionMovesLast) {
  const std::string diskpart = "diskpart /s C:\\TEMP\\diskpart.txt";
  const RestoreCase cases[] = {
      {"diskpart fails",
       [] {
         // F: is active but has no boot files, which makes C: the place for the files and brings
         // diskpart into the run. Every row here needs this drive for that reason.
         fake::addDrive('F', {0, 3, 2, {}});
         fake::machine().exitCodes["diskpart"] = [](const std::string&) { return 1ul; };
       },
       "F:", "C:", "C:", "D:\\WIN7.GHO", {confirmation, std::string(notice::activePartitionFailed)},
       plus(bcdCalls("C:"), {diskpart, "bcdedit.exe /store C:\\boot\\BCD /delete " + createdId}), false, "", ""},
      {"diskpart cannot be started",
       [] {
         fake::addDrive('F', {0, 3, 2, {}});
         // A program that cannot start must be undone just like one that fails: same notice, same
         // deletion of the entry.
         fake::machine().missingPrograms.push_back("diskpart");
       },
       "F:", "C:", "C:", "D:\\WIN7.GHO", {confirmation, std::string(notice::activePartitionFailed)},
       plus(bcdCalls("C:"), {diskpart, "bcdedit.exe /store C:\\boot\\BCD /delete " + createdId}), false, "", ""},
      {"the entry fails: the active partition is never touched",
       [] {
         fake::addDrive('F', {0, 3, 2, {}});
         fake::machine().exitCodes["bcdedit.exe"] = [](const std::string& commandLine) {
           // Fails the fifth command, when the entry already exists and is in the display order.
           // It therefore has to be deleted, and diskpart must not appear among the calls.
           return commandLine.find(" /bootsequence ") != std::string::npos ? 1ul : 0ul;
         };
       },
       "F:", "C:", "C:", "D:\\WIN7.GHO", {confirmation, std::string(notice::bootEntryFailed)},
       {bcdCalls("C:")[0], bcdCalls("C:")[1], bcdCalls("C:")[2], bcdCalls("C:")[3], bcdCalls("C:")[4],
        "bcdedit.exe /store C:\\boot\\BCD /delete " + createdId},
       false, "", ""},
      {"the loader cannot be written: nothing runs",
       [] {
         fake::addDrive('F', {0, 3, 2, {}});
         // The first hand-off file already fails, so neither bcdedit nor diskpart may run.
         fake::machine().writeFaults["c:\\smldr"] = fake::WriteFault::refused;
       },
       "F:", "C:", "C:", "D:\\WIN7.GHO", {confirmation, std::string(notice::writeFailed)}, {}, false, "", ""},
  };
  for (const RestoreCase& c : cases) {
    run(c);
    // run() has already checked dos.txt; the loader and the saved record must be gone too, or a
    // later start would find traces of a hand-off that never took place.
    EXPECT_FALSE(exists("C:\\smldr")) << c.what;
    EXPECT_FALSE(exists("C:\\StarSail\\handoff.state")) << c.what;
  }
}

// The DOS side reads the image's path in code page 936: a path it cannot hold exactly is copied
// to the image store under a name it can, or refused before anything is written.
TEST_F(RestoreImageTest, APathTheDosSideCannotReadIsCopiedToAPlainName) {
  // Each character the code page lacks becomes one underscore, so the two Korean characters give
  // "__.GHO". If only the folder is the problem, the copy keeps its file name, because it goes to
  // the root of the store.
  const RestoreCase cases[] = {
      {"a Korean name on a fixed drive", [] { writeFile("D:\\한국.GHO", imageBytes); }, "C:", "C:", "C:",
       "D:\\한국.GHO", {confirmation}, bcdCalls("C:"), true, "C:", dosTxt("1:2:\\__.GHO", "1:1")},
      {"a folder the code page cannot hold", [] { writeFile("D:\\한국\\WIN7.GHO", imageBytes); }, "C:", "C:",
       "C:", "D:\\한국\\WIN7.GHO", {confirmation}, bcdCalls("C:"), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"no image store to copy it to",
       [] {
         writeFile("D:\\한국.GHO", imageBytes);
         // The image would be readable where it lies if not for its name, so the notice speaks of
         // the path and not of a missing place.
         appState().imageStoreRoot.clear();
       },
       "C:", "C:", "C:", "D:\\한국.GHO", {std::string(notice::imagePathNotForDos)}, {}, false, "", "", true},
  };
  for (const RestoreCase& c : cases) run(c);
  run(cases[0]);
  EXPECT_EQ(fake::machine().shellCopies,
            (std::vector<std::pair<std::string, std::string>>{{"D:\\한국.GHO", "D:\\__.GHO"}}));
  EXPECT_EQ(readFile("D:\\__.GHO"), imageBytes);

  // A Chinese name is what the DOS side reads: used where it lies, in code page 936.
  SetUp();
  // Done by hand instead of through run(), because the batch on disk must be compared in code page
  // 936 while the expected text is built in UTF-8.
  arrangeMachine();
  writeFile("D:\\系统\\中文版.GHO", imageBytes);
  std::string boot = "C:", system = "C:", target = "C:", image = "D:\\系统\\中文版.GHO";
  restoreImage(boot, system, target, image, "SATA", 1);
  EXPECT_TRUE(fake::machine().shellCopies.empty());
  EXPECT_EQ(readFile("C:\\dos.txt"), toCodePage936(dosTxt("1:2:\\系统\\中文版.GHO", "1:1")));
  EXPECT_EQ(fake::machine().restartRequests, 1);
}

// Ghost in DOS counts disks in the BIOS's order, the boot disk first; the partition it
// overwrites is named by Windows' number. Only the boot disk, as Windows' first, is safe.
TEST_F(RestoreImageTest, GhostInDosOverwritesOnlyThePartitionsOfTheBootDisk) {
  // The drives of the machine; the first one holds the boot files.
  auto disks = [](std::vector<std::pair<char, fake::DriveFacts>> drives) {
    // Captures the list by value: the returned function is called from run(), long after the
    // parameter has gone.
    return [drives] {
      fake::machine().drives.clear();
      // Clears the contents left by arrangeMachine(), so an image from the standard D: cannot
      // stand in for the one the row describes.
      for (char letter : {'D', 'E'}) std::filesystem::remove_all(fake::hostPath(std::string(1, letter) + ":\\"));
      for (const auto& [letter, facts] : drives) fake::addDrive(letter, facts);
      // The order of the list matters: its first drive gets the boot files. Every list also needs
      // a D:, since the image is written there.
      const std::string boot(1, drives.front().first);
      writeFile(boot + ":\\bootmgr", "BOOTMGR");
      writeFile(boot + ":\\boot\\BCD", "regf store");
      writeFile("D:\\WIN7.GHO", imageBytes);
    };
  };
  const std::uint64_t room = std::uint64_t(200) << 30;
  // A second disk alone is no reason to refuse: with the boot disk as Windows' disk 0, an image on
  // disk 1 is read as 2:1. Refusal comes when the target is not on the boot disk or the boot disk
  // is not disk 0. The notice gets the target, its disk, the boot disk and the number of disks: C:
  // on disk 1, starting from disk 0, two disks gives ("C:", 1, 0, 2). CD-ROM drives are not
  // counted.
  const RestoreCase cases[] = {
      {"one disk", disks({{'C', {0, 1, 2, {}}}, {'D', {0, 2, 2, room}}}), "C:", "C:", "C:", "D:\\WIN7.GHO",
       {confirmation}, bcdCalls("C:"), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"the image on a second disk is read by its number",
       disks({{'C', {0, 1, 2, {}}}, {'D', {1, 1, 2, room}}}), "C:", "C:", "C:", "D:\\WIN7.GHO", {confirmation},
       bcdCalls("C:"), true, "C:", dosTxt("2:1:\\WIN7.GHO", "1:1")},
      {"a CD-ROM drive is no disk", disks({{'C', {0, 1, 2, {}}}, {'D', {0, 2, 2, room}}, {'G', {1, 1, 4, {}}}}), "C:",
       "C:", "C:", "D:\\WIN7.GHO", {confirmation}, bcdCalls("C:"), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"the system on a second disk, the machine starting from the first",
       disks({{'F', {0, 1, 2, {}}}, {'C', {1, 1, 2, {}}}, {'D', {0, 2, 2, room}}}), "F:", "C:", "C:", "D:\\WIN7.GHO",
       {notice::diskOrderUncertain("C:", 1, 0, 2)}, {}, false, "", "", true},
      {"the boot disk is Windows' second",
       disks({{'C', {1, 1, 2, {}}}, {'D', {0, 1, 2, room}}}), "C:", "C:", "C:", "D:\\WIN7.GHO",
       {notice::diskOrderUncertain("C:", 1, 1, 2)}, {}, false, "", "", true},
      {"a USB disk ahead of the boot disk",
       disks({{'C', {1, 1, 2, {}}}, {'D', {1, 2, 2, room}}, {'E', {0, 1, 1, {}}}}), "C:", "C:", "C:", "D:\\WIN7.GHO",
       {notice::diskOrderUncertain("C:", 1, 1, 2)}, {}, false, "", "", true},
      {"three disks", disks({{'C', {2, 1, 2, {}}}, {'D', {0, 1, 2, room}}, {'E', {1, 1, 2, {}}}}), "C:", "C:", "C:",
       "D:\\WIN7.GHO", {notice::diskOrderUncertain("C:", 2, 2, 3)}, {}, false, "", "", true},
  };
  for (const RestoreCase& c : cases) {
    run(c);
    if (!c.restarted) {
      EXPECT_FALSE(logLines().empty());
      // rfind with position 0 tests only the start of the line, since the log may add a reason in
      // parentheses after the text the user saw.
      EXPECT_EQ(logLines().back().rfind("refused: " + c.boxes[0], 0), 0u) << c.what;
    }
  }
}

// The DOS side leaves the files it did not delete system and hidden (and a failed one may leave
// more); a second hand-off replaces every one of them.
TEST_F(RestoreImageTest, ASecondHandOffReplacesTheFilesTheDosSideMarked) {
  arrangeMachine();
  std::string boot = "C:", system = "C:", target = "C:", image = "D:\\WIN7.GHO";
  restoreImage(boot, system, target, image, "SATA", 1);
  ASSERT_EQ(fake::machine().restartRequests, 1);
  // The attributes are set on all four files, because an ordinary overwrite of a hidden, system or
  // read-only file is refused by Windows.
  const unsigned marked = fake::FileAttribute::hidden | fake::FileAttribute::system | fake::FileAttribute::readOnly;
  for (const char* file : {"c:\\smldr", "c:\\smdos.ima", "c:\\dos.txt", "c:\\smldr.mbr"})
    fake::machine().fileAttributes[file] = marked;
  // A different command in the old batch makes a file that was not replaced show up in the final
  // comparison.
  writeFile("C:\\dos.txt", "@ECHO OFF\r\nGhost.exe an earlier command");
  // No SetUp() in between, so boxes and restart requests add up to two. Passing "IDE" this time
  // drops -noide, so the first run's batch could not pass for the second's.
  restoreImage(boot, system, target, image, "IDE", 1);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{confirmation, confirmation}));
  EXPECT_EQ(fake::machine().restartRequests, 2);
  EXPECT_EQ(readFile("C:\\smldr"), loaderBytes);
  EXPECT_EQ(readFile("C:\\smldr.mbr"), "\xFA\x33\xC0 GRLDR boot sector");
  EXPECT_EQ(readFile("C:\\dos.txt"),
            "@ECHO OFF\r\nGhost.exe -clone,mode=pload,src=\"1:2:\\WIN7.GHO\":1,dst=1:1 -fro -crcignore -ntc- -ntexact -sure -fx -nousb");
}

// A Ghost already in the Windows folder is used as it is and never overwritten. The payload is
// removed to show that it is not needed then, in contrast to the row in which neither exists.
TEST_F(RestoreImageTest, AGhostForWindowsAlreadyThereRunsUnchanged) {
  arrangeMachine();
  writeFile("C:\\WINDOWS\\ghost32.exe", "MZ the user's Ghost");
  fake::removePayload("ghost32.exe");
  std::string boot = "C:", system = "C:", target = "D:", image = "E:\\XP.GHO";
  writeFile(image, imageBytes);
  restoreImage(boot, system, target, image, "SATA", 1);
  EXPECT_EQ(readFile("C:\\WINDOWS\\ghost32.exe"), "MZ the user's Ghost");
  EXPECT_EQ(fake::machine().restartRequests, 1);
}

// Checks how the programs are started, which the table rows do not look at: no console windows
// flash up, and each command ends before the next, which relies on its result.
TEST_F(RestoreImageTest, EveryHandOffProgramRunsHiddenAndIsWaitedFor) {
  arrangeMachine();
  // Gives the run an active partition without boot files, so that diskpart is among the programs
  // checked.
  fake::addDrive('F', {0, 3, 2, {}});
  std::string boot = "F:", system = "C:", target = "C:", image = "D:\\WIN7.GHO";
  restoreImage(boot, system, target, image, "IDE", 1);
  // Six bcdedit commands and one diskpart. The exact count keeps the loop below from passing on an
  // empty or shortened list.
  ASSERT_EQ(fake::machine().programCalls.size(), 7u);
  for (const auto& call : fake::machine().programCalls) {
    EXPECT_TRUE(call.hidden) << call.commandLine;
    EXPECT_TRUE(call.wait) << call.commandLine;
  }
  // The caller's variable is changed to the partition actually used, here from F: to C:.
  EXPECT_EQ(boot, "C:");
  EXPECT_EQ(readFile("C:\\dos.txt"),
            "@ECHO OFF\r\nGhost.exe -clone,mode=pload,src=\"1:2:\\WIN7.GHO\":1,dst=1:1 -fro -crcignore -ntc- -ntexact -sure -fx -nousb");
}

// The log tells a supporter what one hand-off did: what was asked, every command with its exit
// code, the files written, the entry registered, and the restart; or why it stopped.
TEST_F(RestoreImageTest, TheLogRecordsEveryStepOfOneHandOff) {
  arrangeMachine();
  std::string boot = "C:", system = "C:", target = "C:", image = "D:\\WIN7.GHO";
  restoreImage(boot, system, target, image, "SATA", 1);
  const std::vector<std::string> lines = logLines();
  const std::string editor = "bcdedit.exe /store C:\\boot\\BCD";
  std::string batchLine = dosTxt("1:2:\\WIN7.GHO", "1:1");
  // The batch text has a single line break, so replacing the first one is enough to get the form
  // the log uses.
  batchLine.replace(batchLine.find("\r\n"), 2, "  ");
  const std::vector<std::string> wanted = {
      "restore of \"D:\\WIN7.GHO\" onto C: asked (system drive C:, boot partition C:)",
      // A line break of the batch text becomes two blanks: one event, one line.
      "wrote C:\\smldr, C:\\smdos.ima and C:\\dos.txt: " + batchLine,
      "run: " + editor + " /export C:\\Boot\\BCD_",
      "exit code 0: " + editor + " /export C:\\Boot\\BCD_",
      "run: " + editor + " /create /d \"星帆一键重装系统\" /application BOOTSECTOR",
      "boot entry \"星帆一键重装系统\" registered in bcd on C: as " + createdId,
      "restart requested",
  };
  // In this order, with other lines between them.
  auto at = lines.begin();
  // Each search begins where the last one ended, so a wanted line that appears too early counts as
  // missing. The wanted lines all differ, so no log line can serve for two of them.
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << line;
  }
  // A refusal says what the user was told, and why.
  SetUp();
  arrangeMachine();
  std::string missing = "D:\\NONE.GHO";
  restoreImage(boot, system, target, missing, "SATA", 1);
  EXPECT_EQ(logLines().back(), "refused: " + std::string(notice::imageMissing) + " (image \"D:\\NONE.GHO\")");
}

// Windows 7 to 10 Setup on an MBR disk: a small System Reserved partition holds bootmgr and the
// store and is the active one; C: holds Windows only. The hand-off goes where the machine starts
// from, with or without a letter there, and the active flag never moves.
TEST_F(RestoreImageTest, TheSystemReservedLayout) {
  // Takes the boot files off C: and moves C: and D: to partitions 2 and 3, which leaves partition
  // 1 for the small active one that each section adds. In Ghost's terms the target is then 1:2 and
  // the image is on 1:3.
  auto arrangeLayout = [this] {
    SetUp();
    arrangeMachine();
    std::filesystem::remove(fake::hostPath("C:\\bootmgr"));
    std::filesystem::remove_all(fake::hostPath("C:\\boot"));
    fake::addDrive('C', {0, 2, 2, std::uint64_t(40) << 30});
    fake::addDrive('D', {0, 3, 2, std::uint64_t(200) << 30});
  };
  std::string boot, system = "C:", target = "C:", image = "D:\\WIN7.GHO";

  // Lettered (S:).
  arrangeLayout();
  fake::addDrive('S', {0, 1, 2, {}});
  writeFile("S:\\bootmgr", "BOOTMGR");
  writeFile("S:\\boot\\BCD", "regf store");
  boot = "S:";
  restoreImage(boot, system, target, image, "SATA", 1);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{confirmation});
  // Exactly the BCD commands for S: and no diskpart, so the active flag stays where it is. The
  // batch goes to S: as well, yet still names C: as the partition to overwrite.
  EXPECT_EQ(programCalls(), bcdCalls("S:"));
  EXPECT_EQ(readFile("S:\\dos.txt"), dosTxt("1:3:\\WIN7.GHO", "1:2"));
  EXPECT_EQ(readFile("S:\\smldr"), loaderBytes);
  EXPECT_FALSE(exists("C:\\dos.txt"));
  EXPECT_EQ(fake::machine().restartRequests, 1);

  // Letterless: the probe numbers it, it is lent a letter for the run, and the letter goes again.
  arrangeLayout();
  // The probe marks 1.1 as active without a letter, which matches disk 0, partition 1 added below.
  // Without this number the hand-off would be refused, as in the row about a partition the probe
  // does not number.
  appState().diskProbeOutput =
      "DISK: 1 SATA (465.8GB) MBR\r\n1.1: (100.0MB) Primary NTFS Active Volume l:[System Reserved]\r\n"
      "1.2: (40.0GB) [C:\\] Primary NTFS l:[] free 20.0GB\r\n";
  fake::addLetterlessPartition(0, 1);
  // Without a letter there is no drive path to give writeFile, so the files are written through
  // the host path. The folder has to exist before the store is written, since opening a stream
  // creates no folders.
  std::ofstream(fake::letterlessPath(0, 1, "\\bootmgr")) << "BOOTMGR";
  std::filesystem::create_directories(fake::letterlessPath(0, 1, "\\boot"));
  std::ofstream(fake::letterlessPath(0, 1, "\\boot\\BCD")) << "regf store";
  boot = ":";
  restoreImage(boot, system, target, image, "SATA", 1);
  // Z: is the letter lent for the run; the commands need a path they can name.
  EXPECT_EQ(programCalls(), bcdCalls("Z:"));
  EXPECT_EQ(fake::machine().restartRequests, 1);
  EXPECT_TRUE(fake::machine().lentLetters.empty());
  EXPECT_FALSE(exists("Z:\\"));
  // Z: is gone by now, so the batch is read from the partition itself, in binary mode to keep its
  // line breaks as written.
  std::ifstream staged(fake::letterlessPath(0, 1, "\\dos.txt"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(staged), {}), dosTxt("1:3:\\WIN7.GHO", "1:2"));
  const auto record = loadHandOffState();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->bootPartition, "Z:");
  // The lent letter no longer leads anywhere, so the record also keeps the disk and partition
  // numbers, which still identify the partition afterwards.
  EXPECT_EQ(record->bootDisk, 0);
  EXPECT_EQ(record->bootPartitionNumber, 1);

  // No boot files on the active partition nor on C:: nothing is written, nothing moves.
  arrangeLayout();
  // S: is active but empty and arrangeLayout() took the boot files off C:, so there is no
  // partition to fall back on and the hand-off is refused before the question.
  fake::addDrive('S', {0, 1, 2, {}});
  boot = "S:";
  const auto before = filesOnMachine();
  restoreImage(boot, system, target, image, "SATA", 1);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string(notice::bootFilesMissing)});
  EXPECT_TRUE(programCalls().empty());
  EXPECT_EQ(filesOnMachine(), before);
  EXPECT_EQ(fake::machine().restartRequests, 0);
}

// What Windows and the undo answer is what the user is told.
TEST_F(RestoreImageTest, TheNoticesSayWhatHappened) {
  const std::string diskpart = "diskpart /s C:\\TEMP\\diskpart.txt";
  // In the first row the restart is requested but refused; the entry and the files stay, ready for
  // the next start. In the second the undo fails as well: the files go, but the notice has to say
  // that the entry is still there.
  const RestoreCase cases[] = {
      {"Windows refuses the restart: the hand-off waits for the next start",
       [] { fake::machine().restartRefused = true; }, "C:", "C:", "C:", "D:\\WIN7.GHO",
       {confirmation, std::string(notice::restartRefused)}, bcdCalls("C:"), true, "C:", dosTxt("1:2:\\WIN7.GHO", "1:1")},
      {"the active partition cannot move and the entry cannot be taken back",
       [] {
         fake::addDrive('F', {0, 3, 2, {}});
         fake::machine().exitCodes["diskpart"] = [](const std::string&) { return 1ul; };
         fake::machine().exitCodes["bcdedit.exe"] = [](const std::string& commandLine) {
           // Only the deletion fails, so the entry is fully registered before diskpart's failure
           // sets off the undo.
           return commandLine.find(" /delete ") != std::string::npos ? 1ul : 0ul;
         };
       },
       "F:", "C:", "C:", "D:\\WIN7.GHO", {confirmation, std::string(notice::activePartitionFailedEntryKept)},
       plus(bcdCalls("C:"), {diskpart, "bcdedit.exe /store C:\\boot\\BCD /delete " + createdId}), false, "", ""},
  };
  for (const RestoreCase& c : cases) run(c);
  // The entry that stayed keeps its record, so the next start takes it out.
  const auto record = loadHandOffState();
  // Reads what the second row left behind, so that row has to stay last in the table.
  ASSERT_TRUE(record);
  EXPECT_EQ(record->entries, std::vector<std::string>{createdId});
}

// DOS hands Ghost 126 characters after its name; "%" is the batch's own.
TEST_F(RestoreImageTest, TheGhostCommandFitsDos) {
  // Restores an image with the given name on a fresh machine. An empty shortName leaves the file
  // without a short 8.3 name to fall back on.
  auto stage = [this](const std::string& name, const std::string& shortName) {
    SetUp();
    arrangeMachine();
    writeFile("D:\\" + name, imageBytes);
    if (!shortName.empty()) fake::machine().shortNames[fake::pathKey("D:\\" + name)] = "D:\\" + shortName;
    std::string boot = "C:", system = "C:", target = "C:", image = "D:\\" + name;
    restoreImage(boot, system, target, image, "SATA", 1);
  };
  // Counts everything after the nine characters of "Ghost.exe", including the blank that follows
  // it.
  auto tail = [](const std::string& text) { return text.substr(text.find("Ghost.exe") + 9).size(); };
  // The fixed text takes 90 characters and "1:2:\" another 5, which leaves 31 for the name: 27
  // letters plus ".GHO" makes exactly 126, and one letter more makes 127.
  const std::string fits = std::string(27, 'A') + ".GHO", over = std::string(28, 'A') + ".GHO";
  // Checks the test's own arithmetic first: if the options in dosTxt() change, this stops here
  // instead of letting the cases below miss the limit.
  ASSERT_EQ(tail(dosTxt("1:2:\\" + fits, "1:1")), 126u);

  stage(fits, "");
  EXPECT_EQ(readFile("C:\\dos.txt"), dosTxt("1:2:\\" + fits, "1:1"));
  // One character too many, but the file has a short name, so the command uses that and the image
  // need not be copied.
  stage(over, "AAAAAA~1.GHO");
  EXPECT_EQ(readFile("C:\\dos.txt"), dosTxt("1:2:\\AAAAAA~1.GHO", "1:1"));
  // Too long and without a short name: refused with a notice instead of the question, with no
  // batch written and no restart.
  stage(over, "");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string(notice::imagePathTooLongForDos)});
  EXPECT_FALSE(exists("C:\\dos.txt"));
  EXPECT_EQ(fake::machine().restartRequests, 0);

  stage("50%OFF.GHO", "");
  // In a batch file a doubled percent sign stands for a single one, so Ghost still receives
  // 50%OFF.GHO.
  EXPECT_EQ(readFile("C:\\dos.txt"), dosTxt("1:2:\\50%%OFF.GHO", "1:1"));
}

}  // namespace
}  // namespace starsail::test
