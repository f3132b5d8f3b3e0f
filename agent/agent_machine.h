// The agent's run as a machine of steps: what it knows of its volumes, plan and progress, and
// the routines of its way through (agent_run.cpp) and of its failures (agent_failure.cpp).
// Used by those two files only.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "agent/agent_run.h"
#include "modern_plan/reinstall_plan.h"

namespace starsail {

// The stage whose work a recorded step completes.
inline AgentStage stageOf(AgentStep step) { return static_cast<AgentStage>(static_cast<int>(step)); }

class AgentRun {
 public:
  explicit AgentRun(const AgentSetup& setup) : setup_(setup) {}
  AgentEnd go();

 private:
  using Work = std::string (AgentRun::*)();

  AgentEnd goOnStore();
  AgentEnd work();
  AgentEnd resumeAfterFailure();
  AgentEnd refuseBeforeChange(const std::string& why);
  AgentEnd fail(const std::string& why);
  AgentEnd rollBackAndEnd(const std::string& why);
  AgentEnd restart();
  AgentEnd stay();

  std::string verify();
  std::string takeDefault();
  std::string keepOldSystemOrFormat();
  std::string apply();
  std::string writeBoot();
  void finish();
  std::string rollBack();
  bool openBootStore();
  bool oldSystemGone() const;

  bool save();
  bool record(AgentStep step);
  std::string storeFile(std::string_view name) const;
  void findTargetAndBoot();

  void begin(AgentStage stage);
  void complete(AgentStage stage);
  void showPercent(int percent);
  void show() const;

  const AgentSetup& setup_;
  AgentStatus status_;
  std::string token_;
  ReinstallPlan plan_;
  AgentProgress progress_;
  char store_ = 0, target_ = 0, boot_ = 0;
  std::string volumeRefusal_;  // why the target or boot volume was not found
  std::optional<char> esp_;
  std::string bcd_;  // the boot store, once open
  bool storeKnown_ = false;
};

}  // namespace starsail
