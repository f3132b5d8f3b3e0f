// The modern reinstall's staging, what StarSail.exe does before the restart. After the edition
// and the checks it asks one question with the countdown, then, in order, each step logged,
// each file read back and every outside program's exit code checked: BitLocker suspended, the
// boot image copied (the machine's recovery image, or the publisher's PE image), boot.sdi beside
// it, the agent put into the image with DISM, the markers, the one-time ramdisk entry, plan.ini,
// the hand-off record, the restart. Any failure takes back everything done so far and says so.
#pragma once
#include <functional>

#include "handoff/step_result.h"
#include "modern/modern_handover.h"

namespace starsail {

// Stages the reinstall of a checked image and requests the restart. A stop has been shown and
// logged.
StepResult stageModernReinstall(const ModernHandOver& handOver);

// Makes it the routine the checked modern images are handed to.
void installModernStaging();

// Shows how far hashing an unchecked image has come, in percent (the program puts it on its
// page); called only when it moves.
void setStagingProgress(std::function<void(int percent)> show);

}  // namespace starsail
