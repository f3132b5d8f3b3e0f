// What must hold before a hand-off writes anything: a boot menu this Windows uses and we can
// edit, the payloads, the boot files on the boot partition, and the partition's numbers where
// the entry needs them.
#pragma once
#include "handoff/step_result.h"
#include <string>
#include <string_view>

namespace starsail {

// True when the partition ("C:") holds the boot files of this Windows version's boot menu
// (ntldr and boot.ini, or bootmgr and \boot\BCD).
bool holdsBootFiles(const std::string& partition);

// Whether a hand-off onto this boot partition ("C:") can be staged; refused with the notice
// when it cannot. Writes nothing.
StepResult checkHandOff(const std::string& bootPartition, int bootModule);

}  // namespace starsail
