// Moving the boot partition: the system drive's partition becomes the first disk's active one.
#pragma once
#include <string>

namespace starsail {

// Makes the system drive's partition the active one of disk 0 with a diskpart script in the
// temporary folder. False when the script could not be written (diskpart is not started), or
// diskpart could not be started or ended with an error.
bool makeSystemPartitionActive(std::string systemDrive);

}  // namespace starsail
