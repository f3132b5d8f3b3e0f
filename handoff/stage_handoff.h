// The end of every hand-off: the hand-off files, the boot entry, the record of both, the restart.
#pragma once
#include "handoff/preflight/boot_target.h"
#include "handoff/step_result.h"
#include <string>
#include <string_view>

namespace starsail {

// Writes the hand-off files with the batch text to the boot partition, registers the boot entry
// with the title, records the hand-off (with the partition's numbers, so the next start finds
// it without a lent letter), makes the boot partition the active one of the first disk when the
// target says so (last, once everything else is in place), and restarts the machine. When a
// file cannot be written and read back, the entry cannot be made, or the partition cannot be
// made active, takes back what it did and stops without a restart. Call planHandOff first,
// before anything is written.
StepResult stageHandOffAndRestart(const BootTarget& boot, std::string_view batchText, std::string_view entryTitle,
                                  int bootModule, std::string_view reason);

// Records that the restart is requested, and why, then requests it. When Windows refuses the
// restart, the user is told that the work runs at the next start.
void recordAndRestart(std::string_view reason);

}  // namespace starsail
