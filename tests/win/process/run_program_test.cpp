/*
 * Starts this test program as a child and checks how it is shown, what exit code comes back and
 * whether the call waits. A child started by runProgram reports through a temporary file; named
 * events hold it back and tell when the file is written.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"
#include "tests/win/process/self_command.h"

namespace starsail {
namespace {

using test::selfCommand;

// Stays set once signalled, so it does not matter whether the child opens it before or after
// SetEvent.
win32::UniqueHandle createEvent(const std::string& name) {
  return win32::UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, win32::wide(name).c_str()));
}

// The file's content, or nullopt-like "<missing>" when it does not exist.
std::string readFile(const std::string& path) {
  std::ifstream in(win32::wide(path).c_str(), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  // An empty file gives "", which differs from the marker for a missing one.
  text << in.rdbuf();
  return text.str();
}

TEST(RunProgram, StartsHiddenOrShownNormally) {
  struct Case {
    bool hidden;
    const char* expected;
  };
  // SW_HIDE is 0 and SW_SHOWNORMAL 1; a start without STARTF_USESHOWWINDOW would report
  // "show=default".
  for (const Case c : {Case{true, "show=0"}, Case{false, "show=1"}}) {
    const std::string report = test::tempPath(test::uniqueName("show") + ".txt");
    // Waiting makes the report complete before it is read; the quotes keep a temporary path with
    // spaces in one argument.
    ASSERT_TRUE(runProgram(selfCommand("report-show \"" + report + "\""), c.hidden, true));
    EXPECT_EQ(readFile(report), c.expected) << "hidden " << c.hidden;
    DeleteFileW(win32::wide(report).c_str());
  }
}

TEST(RunProgram, WaitingGivesTheExitCodeOrNothingWhenTheProgramCannotStart) {
  for (int code : {0, 1, 7}) {
    const auto exitCode = runProgramWaiting(selfCommand("exit-with " + std::to_string(code) + " x"), true);
    // The optional tells exit code 0 from a program that did not start.
    ASSERT_TRUE(exitCode) << code;
    EXPECT_EQ(*exitCode, unsigned(code));
  }
  EXPECT_FALSE(runProgramWaiting("no-such-program-" + test::uniqueName("p") + ".exe", true));
  const ProgramRun console = runConsoleProgram(selfCommand("exit-with 3 written"));
  EXPECT_TRUE(console.started);
  EXPECT_EQ(console.exitCode, 3u);
  EXPECT_EQ(console.output, "written");
  // Started but not succeeded: exit code 3 counts as failure, though the output is kept.
  EXPECT_FALSE(console.succeeded());
  EXPECT_FALSE(runConsoleProgram("no-such-program-" + test::uniqueName("p") + ".exe").started);
}

TEST(RunProgram, WithWaitReturnsOnlyAfterTheProgramHasEnded) {
  const std::string go = test::uniqueName("go");
  const std::string file = test::tempPath(test::uniqueName("waited") + ".txt");
  const auto goEvent = createEvent(go);
  ASSERT_TRUE(goEvent);
  // The program is held until this thread lets it go; only a waiting runProgram sees its file.
  std::thread releaser([&] { SetEvent(goEvent.get()); });
  EXPECT_TRUE(runProgram(selfCommand("file-after-event " + go + " \"" + file + "\" written"), true, true));
  EXPECT_EQ(readFile(file), "written");
  // A thread still joinable when destroyed would terminate the test program.
  releaser.join();
  DeleteFileW(win32::wide(file).c_str());
}

TEST(RunProgram, WithoutWaitReturnsWhileTheProgramRuns) {
  const std::string go = test::uniqueName("go");
  const std::string done = test::uniqueName("done");
  const std::string file = test::tempPath(test::uniqueName("unwaited") + ".txt");
  const auto goEvent = createEvent(go);
  const auto doneEvent = createEvent(done);
  ASSERT_TRUE(goEvent && doneEvent);
  EXPECT_TRUE(runProgram(selfCommand("file-after-event " + go + " \"" + file + "\" later " + done), true, false));
  EXPECT_EQ(readFile(file), "<missing>");  // still held: it cannot have written yet
  SetEvent(goEvent.get());
  // The child closes the file before it sets this event, so the content is whole.
  ASSERT_EQ(WaitForSingleObject(doneEvent.get(), 60000), WAIT_OBJECT_0);
  EXPECT_EQ(readFile(file), "later");
  DeleteFileW(win32::wide(file).c_str());
}

TEST(RunProgram, MissingProgramIsReported) {
  EXPECT_FALSE(runProgram("C:\\no\\such\\folder\\program.exe", true, true));
  EXPECT_FALSE(runProgram("C:\\no\\such\\folder\\program.exe", false, false));
}

}  // namespace
}  // namespace starsail
