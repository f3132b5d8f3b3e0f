// agent.state on the store volume: read at every start, replaced whole after every step, so a
// power cut leaves either the old record or the new one and never half of one.
#pragma once
#include <string_view>

#include "modern_plan/reinstall_plan.h"

namespace starsail {

AgentProgress loadProgress(std::string_view path);

// Writes a new file beside it, reads it back and puts it in the record's place. True when the
// record on the volume is the one given.
bool saveProgress(std::string_view path, const AgentProgress& progress);

}  // namespace starsail
