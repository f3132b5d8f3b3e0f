// The record of a hand-off, and the boot menu put back at the next start once the DOS side has
// deleted the loader.
#include <filesystem>
#include <fstream>
#include <functional>

#include "handoff/boot_menu/boot_entry.h"
#include "handoff/record/handoff_state.h"
#include "handoff/stage_handoff.h"
#include "handoff/boot_menu/stale_entry.h"
#include "tests/fakes/fake_machine.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

using StaleEntryTest = HandOffTest;

const std::string ours1 = "{11111111-0000-0000-0000-000000000001}";
const std::string ours2 = "{11111111-0000-0000-0000-000000000002}";
const std::string windowsEntry = "{22222222-0000-0000-0000-00000000000a}";
const BootTarget systemPartition{"C:", 0, 1};

// The editor's answer to "/enum {default} /v" on the live store and on the exported copy.
void scriptEnumeration(const std::string& liveDefault, const std::string& exportedDefault) {
  fake::machine().consolePrograms["bcdedit.exe"] = [=](const std::string& commandLine) -> std::string {
    const std::string& id = commandLine.find("\\Boot\\BCD_ ") != std::string::npos ? exportedDefault : liveDefault;
    return "Windows Boot Loader\r\n-------------------\r\nidentifier              " + id + "\r\ndevice                  partition=C:\r\n";
  };
}

TEST_F(StaleEntryTest, AStagedHandOffIsRecordedBeforeTheRestart) {
  makeWin7Machine();
  int restartsBefore = 0;
  fake::machine().programs["bcdedit.exe"] = [&](const std::string&) {
    EXPECT_EQ(fake::machine().restartRequests, restartsBefore);  // the restart comes last
  };
  EXPECT_TRUE(stageHandOffAndRestart(systemPartition, "@ECHO OFF", reinstallEntryTitle, 1, "reinstall"));
  EXPECT_EQ(readFile("C:\\StarSail\\handoff.state"),
            "reason=reinstall\r\nbootPartition=C:\r\nbootDisk=0\r\nbootPartitionNumber=1\r\nbootMenu=bcd\r\nbcdEditor=bcdedit.exe\r\nentry=" + createdId +
                "\r\nrestart=requested\r\n");
  EXPECT_EQ(fake::machine().restartRequests, 1);
  // A second hand-off before the first ran keeps both entries.
  restartsBefore = 1;
  EXPECT_TRUE(stageHandOffAndRestart(systemPartition, "@ECHO OFF", backupEntryTitle, 1, "backup"));
  const auto state = loadHandOffState();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->reason, "backup");
  EXPECT_EQ(state->entries, (std::vector<std::string>{createdId, createdId}));
}

TEST_F(StaleEntryTest, BootIniIsPutBackOnlyWhileItStillStartsTheGoneLoader) {
  const std::string withEntry = "[boot loader]\r\ntimeout=2\r\ndefault=c:\\smldr\r\n[operating systems]\r\nc:\\smldr=\"x\"\r\n";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string bootIni;
    bool attribRun;
    bool recordGone = true;  // false: boot.ini still starts the gone loader, so the next start tries again
  } cases[] = {
      {"loader gone, ours the default", [] {}, xpBootIni, true},
      // boot.ini cannot boot a loader once: the next start of Windows takes the entry out, and
      // the files the DOS side never got to, whatever their attributes.
      {"the DOS side failed before it deleted the loader",
       [] {
         writeFile("C:\\smldr", loaderBytes);
         writeFile("C:\\smdos.ima", dosImageBytes);
         writeFile("C:\\dos.txt", "@ECHO OFF");
         fake::machine().fileAttributes["c:\\smldr"] = fake::FileAttribute::hidden | fake::FileAttribute::system;
         fake::machine().fileAttributes["c:\\smdos.ima"] = fake::FileAttribute::readOnly;
       },
       xpBootIni, true},
      {"the restored system brought its own boot.ini", [] { writeFile("C:\\boot.ini", "[boot loader]\r\ndefault=multi(0)\r\n"); },
       "[boot loader]\r\ndefault=multi(0)\r\n", false},
      {"the saved copy starts the loader too", [=] { writeFile("C:\\boot.bak", withEntry); }, withEntry, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    makeXpMachine();
    writeFile("C:\\boot.ini", withEntry);
    writeFile("C:\\boot.bak", xpBootIni);
    saveHandOffState({"backup", "C:", "boot.ini", "", {}, true});
    c.arrange();
    removeStaleBootEntry();
    EXPECT_EQ(readFile("C:\\boot.ini"), c.bootIni);
    EXPECT_EQ(!programCalls().empty(), c.attribRun);
    EXPECT_EQ(!loadHandOffState().has_value(), c.recordGone);
    for (const char* file : {"C:\\smldr", "C:\\smdos.ima", "C:\\dos.txt"}) EXPECT_FALSE(exists(file)) << file;
  }
}

TEST_F(StaleEntryTest, BcdEntriesAreDeletedAndTheEarlierDefaultComesBack) {
  const std::string e = "bcdedit.exe /store C:\\boot\\BCD";
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::string liveDefault, exportedDefault;
    std::vector<std::string> calls;
  } cases[] = {
      {"ours is the default", {ours1}, ours1, windowsEntry, {e + " /default " + windowsEntry, e + " /delete " + ours1}},
      {"the default is no longer ours", {ours1}, windowsEntry, windowsEntry, {e + " /delete " + ours1}},
      {"two registrations: the export already had ours as default", {ours1, ours2}, ours2, ours1,
       {e + " /default {current}", e + " /delete " + ours1, e + " /delete " + ours2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    makeWin7Machine();
    scriptEnumeration(c.liveDefault, c.exportedDefault);
    saveHandOffState({"backup", "C:", "bcd", "bcdedit.exe", c.entries, true});
    removeStaleBootEntry();
    EXPECT_EQ(programCalls(), c.calls);
    EXPECT_FALSE(loadHandOffState());
  }
}

TEST_F(StaleEntryTest, NothingIsTouchedWithoutARecord) {
  makeWin7Machine();
  writeFile("C:\\smldr", loaderBytes);
  removeStaleBootEntry();
  EXPECT_TRUE(fake::machine().consoleCalls.empty());
  EXPECT_TRUE(programCalls().empty());
  EXPECT_EQ(readFile("C:\\smldr"), loaderBytes);
}

// The one-time boot did not reach the DOS side (or it failed there) and Windows started
// instead: the entry is deleted and the loader with it.
TEST_F(StaleEntryTest, AnNt6EntryIsDeletedWhenWindowsStartsWhileTheLoaderIsStillThere) {
  makeWin7Machine();
  scriptEnumeration(windowsEntry, windowsEntry);
  saveHandOffState({"reinstall", "C:", "bcd", "bcdedit.exe", {ours1}, true});
  writeFile("C:\\smldr", loaderBytes);
  removeStaleBootEntry();
  EXPECT_EQ(programCalls(), std::vector<std::string>{"bcdedit.exe /store C:\\boot\\BCD /delete " + ours1});
  EXPECT_FALSE(exists("C:\\smldr"));
  EXPECT_FALSE(loadHandOffState());
}

// The boot partition had a letter only for the run (a letterless System Reserved partition):
// the next start finds it by its numbers, and the record goes only once the entry is gone.
TEST_F(StaleEntryTest, ThePartitionIsFoundAgainByItsNumbers) {
  auto arrange = [this] {
    SetUp();
    makeWin7Machine();
    fake::addDrive('C', {0, 2, 2, {}});
    scriptEnumeration(windowsEntry, windowsEntry);
    fake::addLetterlessPartition(0, 1);
    std::filesystem::create_directories(fake::letterlessPath(0, 1, "\\boot"));
    std::ofstream(fake::letterlessPath(0, 1, "\\boot\\BCD")) << "regf store";
    std::ofstream(fake::letterlessPath(0, 1, "\\smldr")) << loaderBytes;
    HandOffState record{"reinstall", "Y:", "bcd", "bcdedit.exe", {ours1}, true};
    record.bootDisk = 0;
    record.bootPartitionNumber = 1;
    saveHandOffState(record);
  };
  arrange();
  removeStaleBootEntry();
  EXPECT_EQ(programCalls(), std::vector<std::string>{"bcdedit.exe /store Z:\\boot\\BCD /delete " + ours1});
  EXPECT_FALSE(std::filesystem::exists(fake::letterlessPath(0, 1, "\\smldr")));
  EXPECT_TRUE(fake::machine().lentLetters.empty());
  EXPECT_FALSE(loadHandOffState());

  // The entry cannot be deleted and is still listed: the record stays for the next start.
  arrange();
  fake::machine().exitCodes["bcdedit.exe"] = [](const std::string& commandLine) {
    return commandLine.find(" /delete ") != std::string::npos ? 1ul : 0ul;
  };
  removeStaleBootEntry();
  EXPECT_TRUE(loadHandOffState());
  EXPECT_TRUE(fake::machine().lentLetters.empty());

  // The partition cannot be found at all: nothing is run, the record stays.
  arrange();
  std::filesystem::remove_all(fake::letterlessPath(0, 1, ""));
  removeStaleBootEntry();
  EXPECT_TRUE(programCalls().empty());
  EXPECT_TRUE(loadHandOffState());
}

TEST_F(StaleEntryTest, TheRecordOfALiveRestoreIsSimplyRemoved) {
  saveHandOffState({"restore", "", "", "", {}, true});
  removeStaleBootEntry();
  EXPECT_FALSE(loadHandOffState());
  EXPECT_TRUE(programCalls().empty());
}

}  // namespace
}  // namespace starsail::test
