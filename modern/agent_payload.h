// The agent the boot image carries must match the recovery environment's processor: an x64
// WinPE has no 32-bit subsystem, an x86 one cannot run x64 programs. A build carries the agent
// of its own architecture; the release carries both.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "handoff/step_result.h"

namespace starsail {

inline constexpr std::string_view agentPayloadX86 = "StarSailAgent-x86.exe";
inline constexpr std::string_view agentPayloadX64 = "StarSailAgent-x64.exe";

// The payload name of the agent for the machine's native architecture (Windows' numbers: 0
// x86, 9 x64), checked to be one this build can write here. Refused for ARM64, an unknown
// processor, a build without that agent, or a test stand-in on a real machine.
StepResult chooseAgentPayload(int nativeArchitecture, std::string& name);

// True when the build carries a real agent (not a test stand-in) for some architecture: a build
// without the DOS route's files can still reinstall from WIM and ESD images.
bool carriesAgent();

}  // namespace starsail
