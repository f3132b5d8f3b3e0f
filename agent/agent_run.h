// The agent's work inside the recovery environment, from finding its volumes to the restart
// into the new Windows. Every step is recorded in agent.state once it is complete, so a start
// after a power cut resumes at the step after the recorded one; a step that keeps failing to
// complete ends after three starts. Before anything changes, a failure only restarts (the
// boot entry started once, so the old Windows comes back); after, the old system is put back
// first, and when even that fails the agent stays on its screen instead of restarting.
#pragma once
#include <string>

#include "agent/agent_status.h"

namespace starsail {

inline constexpr int agentAttemptsBound = 3;

struct AgentSetup {
  std::string tokenFile;  // "X:\StarSail\agent.token", beside the agent
  AgentReport report;     // may be empty
};

enum class AgentEnd {
  restarted,      // wpeutil took the restart
  restartFailed,  // wpeutil failed: the screen asks for a restart by hand
  staysForHelp,   // the machine must not restart: the screen says what happened and where the log is
};

AgentEnd runAgent(const AgentSetup& setup);

}  // namespace starsail
