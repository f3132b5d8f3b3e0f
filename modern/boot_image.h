// Our agent into the copy of the boot image, through DISM's command line (on every supported
// Windows, exit codes and output documented and logged): mount index 1, add the agent, its
// token and a winpeshl.ini that starts it, commit. Any failure discards the mount, so nothing
// is left mounted and the copy is as it was.
#pragma once
#include <string>
#include <string_view>

#include "handoff/step_result.h"

namespace starsail {

inline constexpr std::string_view winpeshlPath = "\\Windows\\System32\\winpeshl.ini";
inline constexpr std::string_view winpeshlText = "[LaunchApps]\r\n%SYSTEMDRIVE%\\StarSail\\StarSailAgent.exe\r\n";

struct BootImageWork {
  std::string image;      // "D:\StarSail\modern\boot.wim"
  std::string mountDir;   // "D:\StarSail\modern\mount", created here and removed afterwards
  std::string agentPayload;  // the payload name of the agent for this machine
  std::string token;
  bool oldDism = false;   // NT 6.1: DISM knows /Mount-Wim and /Unmount-Wim only
};

// The DISM program as this process must name it (System32 of the machine, not the 32-bit one).
std::string dismProgram();

StepResult putAgentIntoBootImage(const BootImageWork& work);

}  // namespace starsail
