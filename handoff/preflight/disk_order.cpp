#include "handoff/preflight/disk_order.h"

#include <set>

#include "envcheck/disk_facts.h"
#include "handoff/notice.h"
#include "platform/disks.h"

namespace starsail {
namespace {

// Windows' numbers of the disks behind the removable and fixed volumes: every disk the BIOS may
// count before ours. CD-ROM drives have numbers of their own and are no disks here.
std::set<int> disksOfVolumes() {
  std::set<int> disks;
  for (char letter : logicalDriveLetters()) {
    const int type = driveTypeCode(letter);
    if (type != 1 && type != 2) continue;
    if (const auto numbers = storageNumbersOfVolume(letter)) disks.insert(numbers->deviceNumber);
  }
  return disks;
}

}  // namespace

StepResult checkDiskOrder(const std::string& overwritten, const std::string& bootPartition) {
  const std::set<int> disks = disksOfVolumes();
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
