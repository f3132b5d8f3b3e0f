// The end of a run on the fake machine: the user leaves while the environment check is still
// loading the system list. The program's end waits for the check before it returns (after it
// the process frees the window models and the state the check uses), and nothing the check
// would still show appears over a program that has gone.
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "platform/kit/events.h"
#include "tests/unit/app/running_program.h"

namespace starsail::test {
namespace {

class ProgramEndTest : public RunningProgram {};

TEST_F(ProgramEndTest, LeavingDuringTheCheckWaitsForItAndShowsNothingMore) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  } cases[] = {
      {"the confirmed exit",
       [this] {
         fake::kit().answers = {1};
         w.窗口EX1.fire(kit::event::itemClick, kit::event::captionClose);
       }},
      {"the tray's 退出", [] { appState().trayMenu.chosen(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The check stops in the system list's load until the test lets it go on.
    std::promise<void> checkIsLoading, letItGoOn;
    std::shared_future<void> goOn = letItGoOn.get_future().share();
    {
      std::lock_guard guard(fake::machine().lock);
      fake::machine().httpAnswers[serverUrl("/Daruze/starsail/systemlist.txt")] = [&checkIsLoading,
                                                                                   goOn](const std::string&) {
        checkIsLoading.set_value();
        goOn.wait();
        return std::string();
      };
    }
    // Whichever comes first: the program's end waiting for its workers, or the program gone.
    std::mutex lock;
    std::condition_variable changed;
    bool endingOrGone = false;
    auto tell = [&] {
      std::lock_guard guard(lock);
      endingOrGone = true;
      changed.notify_all();
    };
    fake::whenWorkersAreJoined(tell);
    int workersLeft = -1;
    std::thread ui([&] {
      startProgram();
      workersLeft = fake::runningThreads();
      tell();
    });
    checkIsLoading.get_future().wait();
    EXPECT_EQ(fake::runningThreads(), 1);
    c.leave();
    EXPECT_FALSE(w.window.loaded());
    {
      std::unique_lock guard(lock);
      changed.wait(guard, [&] { return endingOrGone; });
    }
    letItGoOn.set_value();
    ui.join();
    EXPECT_EQ(workersLeft, 0);
    // The check ran to its end after the exit: its notice about the missing disk probe was not shown.
    EXPECT_EQ(requestsOf(serverUrl("/Daruze/starsail/systemlist.txt")), 1);
    const auto& boxes = fake::kit().boxes;
    const bool asked = std::string(c.what) == "the confirmed exit";
    ASSERT_EQ(boxes.size(), asked ? 1u : 0u);
    if (asked) {
      EXPECT_EQ(boxes[0].text, "感谢您的使用，是否确认退出？");
    }
  }
}

}  // namespace
}  // namespace starsail::test
