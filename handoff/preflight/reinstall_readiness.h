// Whether a reinstall of the running system could be staged on this machine, asked by the
// environment check before anything is downloaded, so that nobody downloads an image for
// nothing.
#pragma once
#include <string>

#include "handoff/step_result.h"

namespace starsail {

// The hand-off's own plan for the system drive (planHandOff), nothing written; a letter lent on
// the way is taken back. Refused with the notice the reinstall would give.
StepResult reinstallReadiness(const std::string& activePartition, const std::string& systemDrive);

// The few words the check page's hardware row shows for a refusal.
std::string readinessBrief(const StepResult& refusal);

}  // namespace starsail
