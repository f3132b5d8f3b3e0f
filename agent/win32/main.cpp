// StarSailAgent.exe: started by the recovery environment (winpeshl.ini) from our boot entry.
// The agent works on a thread of its own while this thread keeps the screen painted. The
// process never ends by itself: in the recovery environment its end would restart the machine,
// which only the agent decides (wpeutil reboot), and never after a rollback that failed.
#include <windows.h>

#include <thread>

#include "agent/agent_run.h"
#include "agent/win32/agent_screen.h"
#include "modern_plan/reinstall_plan.h"
#include "platform/files.h"

namespace {

// Time to read a failure before the machine restarts into the old Windows.
constexpr DWORD failureReadingMs = 10000;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  starsail::agent::AgentScreen screen;
  bool pausedForReading = false;
  starsail::AgentSetup setup;
  setup.tokenFile = starsail::programFolder() + "\\" + std::string(starsail::agentTokenFileName);
  setup.report = [&](const starsail::AgentStatus& status) {
    screen.show(status);
    if (status.restarting && !status.failure.empty() && !pausedForReading) {
      pausedForReading = true;
      Sleep(failureReadingMs);
    }
  };
  std::thread worker([&setup] { starsail::runAgent(setup); });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  worker.join();
  return 0;
}
