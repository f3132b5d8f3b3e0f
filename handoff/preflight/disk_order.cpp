#include "handoff/preflight/disk_order.h"

#include <set>

#include "envcheck/disk_facts.h"
#include "handoff/notice.h"
#include "platform/disks.h"

namespace starsail {
namespace {

// Enough for any desktop; a disk beyond it still shows through its volumes.
constexpr int disksLookedAt = 16;

// Windows' numbers of the disks the BIOS may count before ours: those behind the removable and
// fixed volumes, and every disk that can be read, with or without a volume (a USB disk that
// Ghost is told not to see still takes a number). CD-ROM drives have numbers of their own and
// are no disks here.
std::set<int> disksOfMachine() {
  std::set<int> disks;
  for (char letter : logicalDriveLetters()) {
    const int type = driveTypeCode(letter);
    if (type != 1 && type != 2) continue;
    if (const auto numbers = storageNumbersOfVolume(letter)) disks.insert(numbers->deviceNumber);
  }
  for (int disk = 0; disk < disksLookedAt; ++disk)
    if (readDiskBytes(disk, 0, 512)) disks.insert(disk);
  return disks;
}

}  // namespace

StepResult checkDiskOrder(const std::string& overwritten, const std::string& bootPartition) {
  const std::set<int> disks = disksOfMachine();
  if (disks.size() <= 1) return StepResult::done();
  std::string drive = overwritten, boot = bootPartition;
  const int driveDisk = diskNumberOfDrive(drive) - 1, bootDisk = diskNumberOfDrive(boot) - 1;
  if (driveDisk < 0 || bootDisk < 0)
    return StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + drive + " or " + boot);
  if (driveDisk == bootDisk && bootDisk == 0) return StepResult::done();
  return StepResult::refused(notice::diskOrderUncertain(drive, driveDisk, bootDisk, int(disks.size())),
                             drive + " on disk " + std::to_string(driveDisk) + ", boot partition " + boot +
                                 " on disk " + std::to_string(bootDisk) + ", " + std::to_string(disks.size()) +
                                 " disks");
}

}  // namespace starsail
