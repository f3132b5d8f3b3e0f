// Ghost in DOS numbers the disks in the order the BIOS starts them, the disk the machine boots
// from first; the hand-off names partitions by Windows' disk numbers plus one. Both agree only
// when the machine has one disk, or the boot disk is Windows' first and the partition lies on it.
#pragma once
#include "handoff/step_result.h"
#include <string>

namespace starsail {

// Whether Ghost in DOS may overwrite the partition of `overwritten` ("C:") by its number, when
// the machine starts from `bootPartition`; refused with a notice naming the disks when another
// disk (a fixed one, or a USB disk) could shift the numbers. Writes nothing.
StepResult checkDiskOrder(const std::string& overwritten, const std::string& bootPartition);

}  // namespace starsail
