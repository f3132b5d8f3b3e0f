/*
 * Runs this test program again in its child modes and checks what ConsoleRunner and
 * runConsoleProgramWatched make of it: captured text, failed starts, handles and window messages.
 * Named events set the order between the processes. A test creates the event before starting the
 * child, which can only open an existing one, and keeps the handle while the child may need it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/process.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"
#include "tests/win/process/child_modes.h"
#include "tests/win/process/handle_count.h"
#include "tests/win/process/self_command.h"

namespace starsail {
namespace {

using test::selfCommand;

// Manual reset, so a child that opens the event after SetEvent still finds it set.
win32::UniqueHandle createEvent(const std::string& name) {
  return win32::UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, win32::wide(name).c_str()));
}

TEST(ConsoleRunner, CapturesWhatTheProgramWrites) {
  struct Case {
    const char* name;
    std::string arguments;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing written", "silent", ""},
      {"50 KB in uneven writes, whole and in order", "pattern 50000", test::patternOutput(50000)},
      {"standard error interleaved with standard output", "write-both 300", test::writeBothOutput(300)},
      {"no input handle, no waiting for input", "read-stdin", "stdin: none"},
      {"UTF-8 arguments arrive intact", "echo 星帆一键", "星帆一键"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleRunner(selfCommand(c.arguments)), c.expected) << c.name;
}

// The watcher sees the first words while the program still runs: the program goes on only once
// the watcher has seen them, so a run that handed the output over at its end would never end.
TEST(ConsoleRunner, AWatchedRunHandsOverTheOutputAsItComes) {
  const std::string release = test::uniqueName("watched");
  const auto releaseEvent = createEvent(release);
  ASSERT_TRUE(releaseEvent);
  std::string seen;
  const ProgramRun run = runConsoleProgramWatched(selfCommand("write-wait-write first " + release + " second"),
                                                  [&](std::string_view piece) {
                                                    seen += piece;
                                                    // The text gathered so far is compared rather than
                                                    // the piece, because the first word may arrive in
                                                    // parts.
                                                    if (seen == "first") SetEvent(releaseEvent.get());
                                                  });
  EXPECT_TRUE(run.succeeded());
  EXPECT_EQ(run.output, "firstsecond");
  EXPECT_EQ(seen, run.output);
  std::string pieces;
  runConsoleProgramWatched(selfCommand("pattern 50000"), [&](std::string_view piece) { pieces += piece; });
  EXPECT_EQ(pieces, test::patternOutput(50000));
}

TEST(ConsoleRunner, ProgramThatCannotStartGivesEmptyText) {
  EXPECT_EQ(ConsoleRunner("C:\\no\\such\\folder\\program.exe info"), "");
  EXPECT_EQ(ConsoleRunner(""), "");
}

TEST(ConsoleRunner, ReturnsWhenTheProgramEndsEvenIfAGrandchildHoldsThePipe) {
  const std::string release = test::uniqueName("release");
  const auto releaseEvent = createEvent(release);
  ASSERT_TRUE(releaseEvent);
  // The grandchild keeps the pipe's write end open, so waiting for end of file would block until
  // its own time limit; the run has to end with the direct child.
  EXPECT_EQ(ConsoleRunner(selfCommand("spawn-and-leave " + release)), "parent done\n");
  SetEvent(releaseEvent.get());
}

TEST(ConsoleRunner, LeavesNoHandlesBehind) {
  ConsoleRunner(selfCommand("silent"));  // first use may allocate lasting handles (events, NLS)
  const int before = test::openHandleCount();
  // A count of -1 means the table could not be read; two of them would compare equal below.
  ASSERT_GT(before, 0);
  // One handle lost per run would raise the count by five.
  for (int run = 0; run < 5; ++run) ConsoleRunner(selfCommand("write-both 3"));
  EXPECT_EQ(test::openHandleCount(), before);
}

// The outer program can only end after the inner run, which a window message starts while
// the outer run waits, has set the event it waits for.
struct NestedRun {
  std::string event;
  std::string output;
};

LRESULT CALLBACK nestedRunWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    auto* run = reinterpret_cast<NestedRun*>(lParam);
    // Runs while the outer ConsoleRunner is still on the stack of the same thread; the pointer
    // stays valid because the test function is waiting there.
    run->output = ConsoleRunner(selfCommand("set-event " + run->event + " inner"));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ConsoleRunner, DispatchesMessagesAndAllowsARunFromOneOfThem) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = nestedRunWindow;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"StarSailNestedRunTest";
  RegisterClassW(&windowClass);
  const win32::Window window(CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                             windowClass.hInstance, nullptr));
  ASSERT_TRUE(window);

  NestedRun inner{test::uniqueName("nested"), ""};
  const auto event = createEvent(inner.event);
  ASSERT_TRUE(event);
  // Posted, not sent, so that it is handled inside the outer run: that run dispatches it, the
  // inner child sets the event, and the outer child then writes "outer".
  PostMessageW(window.get(), WM_APP, 0, reinterpret_cast<LPARAM>(&inner));
  EXPECT_EQ(ConsoleRunner(selfCommand("wait-event " + inner.event + " outer")), "outer");
  EXPECT_EQ(inner.output, "inner");
}

TEST(ConsoleRunner, AQuitMessageTakenDuringTheWaitIsPostedAgain) {
  PostQuitMessage(7);
  ConsoleRunner(selfCommand("silent"));
  MSG msg{};
  // Removed as well as checked, or the quit message could end a message loop of a later test.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
}  // namespace starsail
