// The end of every hand-off: the hand-off files, the boot entry, the record of both, the restart.
#pragma once
#include "handoff/step_result.h"
#include <string>
#include <string_view>

namespace starsail {

// Writes the hand-off files with the batch text to the boot partition ("C:"), registers the
// boot entry with the title, records the hand-off, makes the boot partition the active one of
// the first disk when asked to (last, once everything else is in place), and restarts the
// machine. When a file cannot be written and read back, the entry cannot be made, or the
// partition cannot be made active, takes back what it did and stops without a restart. Call
// checkHandOff first, before anything is written.
StepResult stageHandOffAndRestart(const std::string& bootPartition, std::string_view batchText,
                                  std::string_view entryTitle, int bootModule, std::string_view reason,
                                  bool makeBootPartitionActive = false);

// Records that the restart is requested, and why, then requests it.
void recordAndRestart(std::string_view reason);

}  // namespace starsail
