// The hand-off's outside programs (the BCD editor, diskpart) run hidden and are waited for; a
// step counts only when the program ended with exit code 0.
#pragma once
#include <string>

#include "platform/process.h"

namespace starsail {

inline bool ranCleanly(const std::string& commandLine) {
  const auto exitCode = runProgramWaiting(commandLine, true);
  return exitCode && *exitCode == 0;
}

}  // namespace starsail
