/*
 * Picks the agent executable that matches the machine's processor and checks that this build
 * carries a usable one. A separate check tells whether the build has a real agent for either
 * architecture, whatever the machine.
 */
#include "modern/agent_payload.h"

#include "handoff/preflight/payload_gate.h"
#include "modern/staging_notice.h"
#include "payload/stand_in.h"
#include "platform/payload.h"

namespace starsail {

StepResult chooseAgentPayload(int nativeArchitecture, std::string& name) {
  const std::string arch = std::to_string(nativeArchitecture);
  if (nativeArchitecture == 12) return StepResult::refused(modern_notice::arm64, "ARM64 machine");
  if (nativeArchitecture != 0 && nativeArchitecture != 9)
    return StepResult::refused(modern_notice::unknownArchitecture, "processor architecture " + arch);
  // name is set before the payload is checked, so a refusal from here on still leaves it filled;
  // the architecture refusals above leave it untouched.
  name = std::string(nativeArchitecture == 9 ? agentPayloadX64 : agentPayloadX86);
  switch (payloadState(name)) {
    case PayloadState::missing: return StepResult::refused(modern_notice::noAgent, "this build carries no " + name);
    case PayloadState::standIn:
      return StepResult::refused(payloadRefusal({name}).value_or(""), name + " is a test stand-in");
    case PayloadState::usable: break;
  }
  return StepResult::done("agent " + name + " for processor architecture " + arch);
}

bool carriesAgent() {
  for (std::string_view name : {agentPayloadX86, agentPayloadX64}) {
    const std::string_view bytes = payload(name);
    if (!bytes.empty() && !isStandIn(bytes)) return true;
  }
  return false;
}

}  // namespace starsail
