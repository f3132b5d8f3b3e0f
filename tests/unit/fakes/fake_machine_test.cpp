#include <gtest/gtest.h>

#include "platform/process.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

class FakeMachineTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::resetMachine(); }
};

TEST_F(FakeMachineTest, ProgramNameIsTheLowerCaseFileName) {
  EXPECT_EQ(fake::programName("C:\\Tools\\Ghost32.EXE -clone"), "ghost32.exe");
  EXPECT_EQ(fake::programName("\"C:\\Program Files\\x\\BcdEdit.exe\" /enum"), "bcdedit.exe");
  EXPECT_EQ(fake::programName("attrib"), "attrib");
}

TEST_F(FakeMachineTest, DrivesAreFoldersUnderTheRoot) {
  EXPECT_EQ(fake::hostPath("c:\\boot.ini"), fake::machine().root / "C" / "boot.ini");
  EXPECT_EQ(fake::hostPath("D:\\"), fake::machine().root / "D");
  EXPECT_TRUE(std::filesystem::is_directory(fake::hostPath("C:\\")));
}

TEST_F(FakeMachineTest, ScriptedConsoleProgramAnswersAndUnknownOneIsEmpty) {
  fake::machine().consolePrograms["omnifs32.exe"] = [](const std::string& cmd) { return "ran " + cmd; };
  EXPECT_EQ(ConsoleRunner("omnifs32.exe info"), "ran omnifs32.exe info");
  EXPECT_EQ(ConsoleRunner("nosuch.exe"), "");
  EXPECT_EQ(fake::machine().consoleCalls.size(), 2u);
}

TEST_F(FakeMachineTest, RunProgramAndRestartAreRecorded) {
  fake::machine().missingPrograms.push_back("ghost32.exe");
  EXPECT_TRUE(runProgram("attrib -s C:\\boot.ini", true, true));
  EXPECT_FALSE(runProgram("ghost32.exe -clone", false, true));
  restartMachine();
  ASSERT_EQ(fake::machine().programCalls.size(), 2u);
  EXPECT_TRUE(fake::machine().programCalls[0].hidden);
  EXPECT_EQ(fake::machine().restartRequests, 1);
}

}  // namespace
}  // namespace starsail
