// The boot entry on each family of Windows: boot.ini byte for byte, the BCD editor's commands
// in order, and what happens when a step cannot be confirmed.
#include <functional>

#include "state/app_state.h"
#include "handoff/boot_menu/boot_entry.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

using BootEntryTest = HandOffTest;

// boot.ini after the reinstall's registration; the title in code page 936.
const std::string xpBootIniWithEntry =
    "[boot loader]\r\n"
    "timeout=2\r\n"
    "default=c:\\smldr\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin /fastdetect\r\n"
    "c:\\smldr=\"\xD0\xC7\xB7\xAB\xD2\xBB\xBC\xFC\xD6\xD8\xD7\xB0\xCF\xB5\xCD\xB3\"\r\n";
// The same after a later backup registration: the values replaced in place.
const std::string xpBootIniWithBackupEntry =
    "[boot loader]\r\n"
    "timeout=2\r\n"
    "default=c:\\smldr\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin /fastdetect\r\n"
    "c:\\smldr=\"\xD0\xC7\xB7\xAB\xD2\xBB\xBC\xFC\xB1\xB8\xB7\xDD\xCF\xB5\xCD\xB3\"\r\n";

// Runs registerBootEntry on fake machines and checks its outcome, the programs it started and the
// files it left. The Windows version picks the path: boot.ini is edited as text between two attrib
// calls, the BCD through bcdedit. The create command lands in consoleCalls and the other editor
// commands in programCalls, so each list has its own order but the order between them is not
// compared. The tables build a fresh machine for each case, so one case's faults do not reach the
// next.
TEST_F(BootEntryTest, BootIniScenarios) {
  // Expected in every case, the failed ones too: the attributes come off before the edit and go
  // back on even when a write is refused, so boot.ini does not stay visible and writable.
  const std::vector<std::string> attribAround = {"attrib -s -r -h C:\\boot.ini", "attrib +s +r +h C:\\boot.ini"};
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string_view title;
    BootEntryOutcome outcome;
    std::string bootIni, bootBak;
    // True only where the registration succeeds; a failed one must leave no bootfont.bin behind.
    bool font;
    // boot.ini as it was before our entry, which the DOS side puts back before Ghost runs.
    std::string restoreCopy = xpBootIni;
  } cases[] = {
      {"first registration", [] {}, reinstallEntryTitle, BootEntryOutcome::registered, xpBootIniWithEntry, xpBootIni,
       true},
      {"second registration keeps the saved menu of before the first",
       [] {
         // The state after an earlier hand-off: boot.ini already carries our entry and boot.bak
         // holds the menu from before it. Copying the present boot.ini over boot.bak would lose
         // that menu, and the DOS side would then put back one that still starts our loader. Both
         // copies are therefore expected to equal xpBootIni.
         writeFile("C:\\boot.ini", xpBootIniWithEntry);
         writeFile("C:\\boot.bak", xpBootIni);
       },
       backupEntryTitle, BootEntryOutcome::registered, xpBootIniWithBackupEntry, xpBootIni, true},
      {"an earlier boot.bak of another menu is replaced", [] { writeFile("C:\\boot.bak", "stale"); },
       reinstallEntryTitle, BootEntryOutcome::registered, xpBootIniWithEntry, xpBootIni, true},
      {"boot.ini cannot be written", [] { fake::machine().writeFaults["c:\\boot.ini"] = fake::WriteFault::refused; },
       reinstallEntryTitle, BootEntryOutcome::failed, xpBootIni, xpBootIni, false, "<missing>"},
      {"boot.bak cannot be written", [] { fake::machine().writeFaults["c:\\boot.bak"] = fake::WriteFault::refused; },
       reinstallEntryTitle, BootEntryOutcome::failed, xpBootIni, "<missing>", false, "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest runs SetUp once per TEST_F, not once per table row, so the loop calls it itself.
    SetUp();
    makeXpMachine();
    c.arrange();
    const BootEntryResult result = registerBootEntry("C:", c.title, 1);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(programCalls(), attribAround);
    // With boot.ini refused, boot.bak is already there but the menu is unchanged; with boot.bak
    // refused, boot.ini is not touched. Together the two rows pin the order: save first, edit
    // second.
    EXPECT_EQ(readFile("C:\\boot.ini"), c.bootIni);
    EXPECT_EQ(readFile("C:\\boot.bak"), c.bootBak);
    EXPECT_EQ(readFile("C:\\bootfont.bin"), c.font ? "NT boot font" : "<missing>");
    EXPECT_EQ(readFile("C:\\boot.ini.dna"), c.restoreCopy);
    // No console program may run here: the BCD editor has no part in a boot.ini machine.
    EXPECT_TRUE(fake::machine().consoleCalls.empty());
  }
  // Without the copy the DOS side puts back, the entry would stay the default after the DOS
  // side has deleted the loader: the registration is taken back.
  SetUp();
  makeXpMachine();
  // The truncated fault leaves a partial file, unlike the refused one. The registration has to
  // notice that the copy is incomplete, put the old boot.ini back and delete the partial copy,
  // since the DOS side could otherwise restore a cut-off menu.
  fake::machine().writeFaults["c:\\boot.ini.dna"] = fake::WriteFault::truncated;
  EXPECT_EQ(registerBootEntry("C:", reinstallEntryTitle, 1).outcome, BootEntryOutcome::failed);
  EXPECT_EQ(readFile("C:\\boot.ini"), xpBootIni);
  EXPECT_EQ(readFile("C:\\boot.ini.dna"), "<missing>");
}

TEST_F(BootEntryTest, BcdScenarios) {
  const std::string store = "bcdedit.exe /store C:\\boot\\BCD";
  // Kept apart from the six commands below because its output is read for the new entry's
  // identifier, which the later commands need.
  const std::string create = store + " /create /d \"星帆一键重装系统\" /application BOOTSECTOR";
  // Builds the commands expected in programCalls for a full registration. The boot partition comes
  // without a backslash, so "D:" gives the export path D:\Boot\BCD_. The device text is passed
  // separately because its form depends on the module.
  auto registrationOn = [&](const std::string& editorAndStore, const std::string& bootPartition, const std::string& device) {
    return std::vector<std::string>{
        editorAndStore + " /export " + bootPartition + "\\Boot\\BCD_",
        editorAndStore + " /set " + createdId + " path \\smldr.mbr",
        editorAndStore + " /set " + createdId + " device " + device,
        editorAndStore + " /displayorder " + createdId + " /addlast",
        editorAndStore + " /bootsequence " + createdId,
        editorAndStore + " /timeout 2",
    };
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string bootPartition;
    std::string_view title;
    // Module 1 names the device by drive letter, module 2 by its NT device path. The disk number
    // there counts from 0 and the partition number from 1: drive E added as {1, 3, ...} gives
    // \Device\Harddisk1\Partition3.
    int module;
    BootEntryOutcome outcome;
    // A create output without an identifier leaves just the export here, because no later command
    // can be built without one. An smldr.mbr that cannot be written leaves both lists empty, so
    // the boot sector file has to be in place before the editor is first run.
    std::vector<std::string> calls;
    std::vector<std::string> consoleCalls;
  } cases[] = {
      {"module 1", [] {}, "C:", reinstallEntryTitle, 1, BootEntryOutcome::registered,
       registrationOn(store, "C:", "partition=C:"), {create}},
      {"module 1 names the boot partition that holds smldr.mbr", [] { fake::addDrive('D', {0, 2, 2, {}}); }, "D:",
       reinstallEntryTitle, 1, BootEntryOutcome::registered,
       registrationOn("bcdedit.exe /store D:\\boot\\BCD", "D:", "partition=D:"),
       {"bcdedit.exe /store D:\\boot\\BCD /create /d \"星帆一键重装系统\" /application BOOTSECTOR"}},
      {"module 2 on the first partition of the first disk", [] {}, "C:", reinstallEntryTitle, 2,
       BootEntryOutcome::registered, registrationOn(store, "C:", "partition=\\Device\\Harddisk0\\Partition1"), {create}},
      {"module 2 on partition 3 of the second disk", [] { fake::addDrive('E', {1, 3, 2, {}}); }, "E:",
       reinstallEntryTitle, 2, BootEntryOutcome::registered,
       registrationOn("bcdedit.exe /store E:\\boot\\BCD", "E:", "partition=\\Device\\Harddisk1\\Partition3"),
       {"bcdedit.exe /store E:\\boot\\BCD /create /d \"星帆一键重装系统\" /application BOOTSECTOR"}},
      {"the backup's title", [] {}, "C:", backupEntryTitle, 1, BootEntryOutcome::registered,
       registrationOn(store, "C:", "partition=C:"),
       {store + " /create /d \"星帆一键备份系统\" /application BOOTSECTOR"}},
      {"a 32-bit program on 64-bit Windows without a bundled editor runs the system's own",
       [] {
         // Windows redirects a 32-bit program from System32 to SysWOW64; the Sysnative alias is
         // how it reaches the 64-bit editor. With the bundled editor gone and wow64 set, both the
         // create and the other commands must use that full path.
         fake::removePayload("bcdedit.exe");
         fake::machine().wow64 = true;
         writeFile("C:\\WINDOWS\\Sysnative\\bcdedit.exe", "MZ system bcdedit");
       },
       "C:", reinstallEntryTitle, 1, BootEntryOutcome::registered,
       registrationOn("C:\\WINDOWS\\Sysnative\\bcdedit.exe /store C:\\boot\\BCD", "C:", "partition=C:"),
       {"C:\\WINDOWS\\Sysnative\\bcdedit.exe /store C:\\boot\\BCD /create /d \"星帆一键重装系统\" /application BOOTSECTOR"}},
      {"a create output without an identifier stops before the entry is named",
       [] { fake::machine().consolePrograms["bcdedit.exe"] = [](const std::string&) { return "The operation failed.\r\n"; }; },
       "C:", reinstallEntryTitle, 1, BootEntryOutcome::failed, {store + " /export C:\\Boot\\BCD_"}, {create}},
      {"no editor anywhere", [] { fake::removePayload("bcdedit.exe"); }, "C:", reinstallEntryTitle, 1,
       BootEntryOutcome::failed, {}, {}},
      {"smldr.mbr cannot be written",
       [] { fake::machine().writeFaults["c:\\smldr.mbr"] = fake::WriteFault::truncated; }, "C:", reinstallEntryTitle, 1,
       BootEntryOutcome::failed, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    makeWin7Machine();
    c.arrange();
    const BootEntryResult result = registerBootEntry(c.bootPartition, c.title, c.module);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(programCalls(), c.calls);
    EXPECT_EQ(fake::machine().consoleCalls, c.consoleCalls);
    if (c.outcome == BootEntryOutcome::registered) {
      // The identifier handed back must be the one from the create output, the same one the /set,
      // /displayorder and /bootsequence commands carry.
      EXPECT_EQ(result.entryId, createdId);
      // The registration also leaves the store argument in the shared application state. It has to
      // name the boot partition passed in, so the row for D: expects "/store D:\boot\BCD".
      EXPECT_EQ(appState().bcdStoreArg, "/store " + c.bootPartition + "\\boot\\BCD");
      EXPECT_EQ(readFile(c.bootPartition + "\\smldr.mbr"), "\xFA\x33\xC0 GRLDR boot sector");
    }
    // A BCD machine must not gain a boot.ini, whether the registration succeeded or failed.
    EXPECT_EQ(readFile("C:\\boot.ini"), "<missing>");
  }
}

// Every editor command is checked. Nothing is changed before the export succeeds; once the
// entry exists, a failed command deletes it again (with its place in the display order and the
// boot sequence), and the timeout, the one setting outside the entry, is changed last.
TEST_F(BootEntryTest, AFailedEditorCommandLeavesTheMenuAsItWas) {
  const std::string e = "bcdedit.exe /store C:\\boot\\BCD";
  const std::vector<std::string> all = {
      e + " /export C:\\Boot\\BCD_",
      e + " /set " + createdId + " path \\smldr.mbr",
      e + " /set " + createdId + " device partition=C:",
      e + " /displayorder " + createdId + " /addlast",
      e + " /bootsequence " + createdId,
      e + " /timeout 2",
  };
  const std::string deleted = e + " /delete " + createdId;
  // Takes the first commands of the full list and adds the delete if asked: upTo(3, true) is
  // export, path, device, delete. The count includes the command that fails, since it was started
  // and so recorded.
  auto upTo = [&](std::size_t count, bool deletes) {
    // Iterator offsets are signed, hence the cast; the count must not exceed the six commands in
    // the list.
    std::vector<std::string> calls(all.begin(), all.begin() + long(count));
    if (deletes) calls.push_back(deleted);
    return calls;
  };
  struct Case {
    // Searched for anywhere in the command line. The blanks around the word keep " path " and "
    // device " from matching part of a longer word, and none of these texts occurs in the delete
    // command, so the clean-up itself still succeeds. For " /create " the delete is expected too:
    // the output did give an identifier, so the entry may exist despite the exit code.
    const char* failing;  // the command that ends with exit code 1
    std::vector<std::string> calls;
  } cases[] = {
      {" /export ", upTo(1, false)},
      {" /create ", upTo(1, true)},
      {" path ", upTo(2, true)},
      {" device ", upTo(3, true)},
      {" /displayorder ", upTo(4, true)},
      {" /bootsequence ", upTo(5, true)},
      {" /timeout ", upTo(6, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    SetUp();
    makeWin7Machine();
    const std::string failing = c.failing;
    // The text is captured by value because the fake machine keeps this function beyond the loop
    // body.
    fake::machine().exitCodes["bcdedit.exe"] = [failing](const std::string& commandLine) {
      return commandLine.find(failing) != std::string::npos ? 1ul : 0ul;
    };
    const BootEntryResult result = registerBootEntry("C:", reinstallEntryTitle, 1);
    EXPECT_EQ(result.outcome, BootEntryOutcome::failed);
    // An example: when /displayorder fails, the list holds export, path, device, displayorder and
    // then delete; /bootsequence and /timeout must not appear.
    EXPECT_EQ(programCalls(), c.calls);
  }
  // A missing editor cannot be started: nothing after the export.
  SetUp();
  makeWin7Machine();
  // Here the editor's payload is still present but the program does not start. The attempted
  // export is recorded all the same, and as no entry was created there is nothing to delete.
  fake::machine().missingPrograms.push_back("bcdedit.exe");
  EXPECT_EQ(registerBootEntry("C:", reinstallEntryTitle, 1).outcome, BootEntryOutcome::failed);
  EXPECT_EQ(programCalls(), upTo(1, false));
}

// The DOS side marks the files it leaves (smldr.mbr, bootfont.bin) system and hidden; a second
// hand-off replaces them all the same.
TEST_F(BootEntryTest, PayloadsTheDosSideMarkedHiddenAndSystemAreReplaced) {
  const unsigned marked = fake::FileAttribute::hidden | fake::FileAttribute::system;
  makeWin7Machine();
  writeFile("C:\\smldr.mbr", "old boot sector");
  // Windows refuses to create a file over a hidden or system one unless the call names those
  // attributes as well. A plain overwrite would fail and leave the old boot sector in place. The
  // fake machine's attribute keys are lower-case full paths.
  fake::machine().fileAttributes["c:\\smldr.mbr"] = marked;
  EXPECT_EQ(registerBootEntry("C:", reinstallEntryTitle, 1).outcome, BootEntryOutcome::registered);
  EXPECT_EQ(readFile("C:\\smldr.mbr"), "\xFA\x33\xC0 GRLDR boot sector");

  // The same rule on the boot.ini path, where bootfont.bin is the file that may carry the marks.
  SetUp();
  makeXpMachine();
  writeFile("C:\\bootfont.bin", "old font");
  fake::machine().fileAttributes["c:\\bootfont.bin"] = marked;
  EXPECT_EQ(registerBootEntry("C:", reinstallEntryTitle, 1).outcome, BootEntryOutcome::registered);
  EXPECT_EQ(readFile("C:\\bootfont.bin"), "NT boot font");
}

TEST_F(BootEntryTest, AnEditorAlreadyInTheWindowsFolderIsKeptAndEachRegistrationExportsFirst) {
  makeWin7Machine();
  // Different bytes from the bundled editor, so an overwrite would show in the read below.
  writeFile("C:\\WINDOWS\\bcdedit.exe", "MZ the user's own editor");
  EXPECT_EQ(registerBootEntry("C:", reinstallEntryTitle, 1).outcome, BootEntryOutcome::registered);
  EXPECT_EQ(registerBootEntry("C:", backupEntryTitle, 1).outcome, BootEntryOutcome::registered);
  EXPECT_EQ(readFile("C:\\WINDOWS\\bcdedit.exe"), "MZ the user's own editor");
  const auto calls = programCalls();
  // Two registrations of six commands each. This is an ASSERT because the indexes below would run
  // past the end of a shorter list.
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_EQ(calls[0], "bcdedit.exe /store C:\\boot\\BCD /export C:\\Boot\\BCD_");
  // Index 6 is the first command of the second registration: it exports the store again rather
  // than relying on the export of the first.
  EXPECT_EQ(calls[6], calls[0]);
  EXPECT_EQ(fake::machine().consoleCalls.size(), 2u);
}

TEST_F(BootEntryTest, EachFamilyEditsOnlyItsOwnMenuAndOtherVersionsNone) {
  // The versions sit at the edges of each family: 5.0 and 5.2 edit boot.ini, 6.0 and 6.2 use the
  // BCD, while 5.3 and 6.3 lie just above and get no entry at all.
  struct Case {
    const char* version;
    BootEntryOutcome outcome;
    bool bootIniEdited;
    bool editorStarted;
  } cases[] = {
      {"5.0", BootEntryOutcome::registered, true, false},  {"5.2", BootEntryOutcome::registered, true, false},
      {"6.0", BootEntryOutcome::registered, false, true},  {"6.2", BootEntryOutcome::registered, false, true},
      {"5.3", BootEntryOutcome::noBootMenu, false, false}, {"6.3", BootEntryOutcome::noBootMenu, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    SetUp();
    makeXpMachine();
    makeWin7Machine();  // both menus present; the version decides
    // Set after both machine builders, so that the row's version is the one in force.
    fake::machine().windowsVersion = c.version;
    const auto before = filesOnMachine();
    EXPECT_EQ(registerBootEntry("C:", reinstallEntryTitle, 1).outcome, c.outcome);
    EXPECT_EQ(readFile("C:\\boot.ini") != xpBootIni, c.bootIniEdited);
    EXPECT_EQ(!fake::machine().consoleCalls.empty(), c.editorStarted);
    if (c.outcome == BootEntryOutcome::noBootMenu) {
      // An unsupported version must be turned away before the first write: no boot.bak, no
      // smldr.mbr and no attrib call.
      EXPECT_EQ(filesOnMachine(), before);
      EXPECT_TRUE(programCalls().empty());
    }
  }
}

}  // namespace
}  // namespace starsail::test
