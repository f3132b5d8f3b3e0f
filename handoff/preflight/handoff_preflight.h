// What must hold before a hand-off writes anything: a boot menu this Windows uses and we can
// edit, the payloads, the partition the machine starts from with the boot files on it, its
// numbers where the entry needs them, and disk numbers DOS reads as Windows does.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "handoff/preflight/boot_target.h"
#include "handoff/step_result.h"

namespace starsail {

// True when the partition ("C:") holds the boot files of this Windows version's boot menu
// (ntldr and boot.ini, or bootmgr and \boot\BCD).
bool holdsBootFiles(const std::string& partition);

// Where a hand-off goes and whether it can be staged, nothing written: the boot menu and the
// payloads, then the partition the machine starts from (findBootTarget, with the letter it
// may lend held by `lent`), then Ghost's numbering of every drive it reads or writes
// (`ghostDrives`, "C:"). Refused, with the notice, at the first check that fails.
StepResult planHandOff(const std::string& activePartition, const std::string& systemDrive,
                       const std::vector<std::string>& ghostDrives, int bootModule, BootTarget& target,
                       LentLetter& lent);

}  // namespace starsail
