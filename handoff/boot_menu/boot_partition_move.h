// Moving the boot partition: the system drive's partition becomes the first disk's active one.
#pragma once
#include <string>

namespace starsail {

// True when the hand-off must move the boot partition to the system drive: the active
// partition is another one (and known), and the system drive lies on the first disk.
bool bootPartitionMustMove(const std::string& bootPartition, std::string& systemDrive);

// The boot partition the hand-off will use: the system drive when it must move there or when
// no active partition is known, else the active partition.
std::string bootPartitionToUse(const std::string& bootPartition, std::string& systemDrive);

// Makes the system drive's partition the active one of disk 0 with a diskpart script in the
// temporary folder. False when the script could not be written (diskpart is not started), or
// diskpart could not be started or ended with an error.
bool makeSystemPartitionActive(std::string systemDrive);

}  // namespace starsail
