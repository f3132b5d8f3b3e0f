/*
 * Checks the fake machine itself, since the other tests rely on its behaviour. Calls go in through
 * the platform functions for files, processes and restarts, and the tests then look at what the
 * fake answered and recorded. Programs are scripted by their lower-case file name, and drives are
 * folders below a root folder on the host. The state is shared by all calls, so it is reset before
 * each test.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/process.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

class FakeMachineTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::resetMachine(); }
};

// Quotes matter: a quoted path may contain blanks, while an unquoted one ends at the first blank.
// The result is the key used for scripted programs.
TEST_F(FakeMachineTest, ProgramNameIsTheLowerCaseFileName) {
  EXPECT_EQ(fake::programName("C:\\Tools\\Ghost32.EXE -clone"), "ghost32.exe");
  EXPECT_EQ(fake::programName("\"C:\\Program Files\\x\\BcdEdit.exe\" /enum"), "bcdedit.exe");
  EXPECT_EQ(fake::programName("attrib"), "attrib");
}

// The drive letter becomes an upper-case folder name without its colon, so "c:" and "C:" lead to
// the same folder. The folder of C: exists right after a reset.
TEST_F(FakeMachineTest, DrivesAreFoldersUnderTheRoot) {
  EXPECT_EQ(fake::hostPath("c:\\boot.ini"), fake::machine().root / "C" / "boot.ini");
  EXPECT_EQ(fake::hostPath("D:\\"), fake::machine().root / "D");
  EXPECT_TRUE(std::filesystem::is_directory(fake::hostPath("C:\\")));
}

TEST_F(FakeMachineTest, ScriptedConsoleProgramAnswersAndUnknownOneIsEmpty) {
  fake::machine().consolePrograms["omnifs32.exe"] = [](const std::string& cmd) { return "ran " + cmd; };
  EXPECT_EQ(ConsoleRunner("omnifs32.exe info"), "ran omnifs32.exe info");
  EXPECT_EQ(ConsoleRunner("nosuch.exe"), "");
  // The call to the unknown program is recorded as well.
  EXPECT_EQ(fake::machine().consoleCalls.size(), 2u);
}

// A missing program makes the start fail, yet the attempt is still recorded, hence two calls. The
// restart only raises a counter.
TEST_F(FakeMachineTest, RunProgramAndRestartAreRecorded) {
  fake::machine().missingPrograms.push_back("ghost32.exe");
  EXPECT_TRUE(runProgram("attrib -s C:\\boot.ini", true, true));
  EXPECT_FALSE(runProgram("ghost32.exe -clone", false, true));
  restartMachine();
  ASSERT_EQ(fake::machine().programCalls.size(), 2u);
  EXPECT_TRUE(fake::machine().programCalls[0].hidden);
  EXPECT_EQ(fake::machine().restartRequests, 1);
}

// Exit code and output come from separate scripts: exitCodes supplies the number, consolePrograms
// the text. A program that cannot be started gives no exit code at all, which keeps it apart from
// one that ran and returned 0.
TEST_F(FakeMachineTest, ExitCodesAreScriptedPerCommandLine) {
  fake::machine().exitCodes["bcdedit.exe"] = [](const std::string& cmd) {
    return cmd.find("/timeout") != std::string::npos ? 1ul : 0ul;
  };
  fake::machine().consolePrograms["bcdedit.exe"] = [](const std::string&) { return std::string("out"); };
  fake::machine().missingPrograms.push_back("ghost32.exe");
  EXPECT_EQ(runProgramWaiting("bcdedit.exe /timeout 2", true), std::optional<unsigned long>(1));
  EXPECT_EQ(runProgramWaiting("bcdedit.exe /default {x}", true), std::optional<unsigned long>(0));
  EXPECT_EQ(runProgramWaiting("ghost32.exe -clone", false), std::nullopt);
  const ProgramRun console = runConsoleProgram("bcdedit.exe /timeout 2");
  EXPECT_TRUE(console.started);
  EXPECT_EQ(console.exitCode, 1u);
  EXPECT_EQ(console.output, "out");
  EXPECT_FALSE(runConsoleProgram("nosuch.exe").started);
}

// As on Windows: a plain write does not replace a hidden, system or read-only file; attrib and
// clearing the attributes let it.
TEST_F(FakeMachineTest, AHiddenSystemOrReadOnlyFileIsNotReplacedByAPlainWrite) {
  // Each attribute alone must block the write. The first write of the second and third pass
  // succeeds only because the pass before cleared the attribute.
  for (unsigned flag : {fake::FileAttribute::hidden, fake::FileAttribute::system, fake::FileAttribute::readOnly}) {
    SCOPED_TRACE(flag);
    ASSERT_TRUE(writeWholeFile("C:\\smldr.mbr", "old"));
    // The attribute map is keyed by the lower-case path, although the file functions are called
    // with "C:".
    fake::machine().fileAttributes["c:\\smldr.mbr"] = flag;
    EXPECT_FALSE(writeWholeFile("C:\\smldr.mbr", "new"));
    EXPECT_EQ(readWholeFile("C:\\smldr.mbr"), "old");
    EXPECT_TRUE(clearReplaceBlockingAttributes("C:\\smldr.mbr"));
    EXPECT_TRUE(writeWholeFile("C:\\smldr.mbr", "new"));
    EXPECT_EQ(readWholeFile("C:\\smldr.mbr"), "new");
  }
  // The same rule by way of attrib: the fake carries out its + and - switches, so code that runs
  // attrib before writing can be tested.
  ASSERT_TRUE(writeWholeFile("C:\\boot.ini", "x"));
  ASSERT_TRUE(runProgram("attrib +s +r +h C:\\boot.ini", true, true));
  EXPECT_FALSE(writeWholeFile("C:\\boot.ini", "y"));
  ASSERT_TRUE(runProgram("attrib -s -r -h C:\\boot.ini", true, true));
  EXPECT_TRUE(writeWholeFile("C:\\boot.ini", "y"));
}

}  // namespace
}  // namespace starsail
