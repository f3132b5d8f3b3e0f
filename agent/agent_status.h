// What the agent's screen shows: its stages with a mark each, the progress of the running one,
// and at the end what happened. The agent's run fills it in and hands every change to the screen.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace starsail {

enum class AgentStage { findVolumes, verify, takeDefault, keepOldSystem, apply, writeBoot, finish };
inline constexpr std::size_t agentStageCount = 7;

enum class StageMark { pending, running, done, failed };

struct AgentStatus {
  std::array<StageMark, agentStageCount> marks{};
  AgentStage current = AgentStage::findVolumes;
  int percent = -1;     // of the running stage, 0 to 100; -1 when it shows none
  std::string edition;  // what is being installed, once the plan is read
  bool cleanInstall = false;
  std::string failure;        // what went wrong, for the user; empty while all is well
  std::string logPath;        // where the log is, shown with a failure
  bool restarting = false;    // the machine is being restarted
  bool staysForHelp = false;  // the agent does not restart: the screen stays as it is

  StageMark mark(AgentStage stage) const { return marks[static_cast<std::size_t>(stage)]; }
};

// The stage's line on the screen ("校验系统映像", …); keeping the old system reads as the format
// when the old system is not kept.
std::string_view stageTitle(AgentStage stage, bool cleanInstall);

// Called with the whole status after every change, on the agent's thread.
using AgentReport = std::function<void(const AgentStatus&)>;

}  // namespace starsail
