// The restore onto a partition other than the running system's: Ghost for Windows writes the
// image at once, and the machine restarts.
#pragma once
#include "handoff/step_result.h"
#include <string>
#include <string_view>

namespace starsail {

// Whether Ghost for Windows can be had here; refused with the notice when not. Writes nothing.
StepResult checkLiveRestore();

// Writes ghost32.exe to the Windows folder when it is not there, runs the restore, reports it
// done and restarts. When Ghost cannot be written or started, or ends with an error, stops
// without a restart.
StepResult restoreLive(const std::string& imagePath, const std::string& targetRef);

}  // namespace starsail
