/*
 * Turns a drive text into disk and partition numbers through the storage numbers of its volume.
 */
#include "envcheck/disk_facts.h"

#include <optional>

#include "platform/disks.h"

namespace starsail {
namespace {

// The storage numbers of the drive, after rewriting the caller's text to letter plus ":".
std::optional<StorageNumbers> numbersOf(std::string& drive) {
  // Empty text is left as it is, and the callers turn the missing answer into -1.
  if (drive.empty()) return std::nullopt;
  drive = std::string(1, drive.front()) + ":";
  return storageNumbersOfVolume(drive.front());
}

}  // namespace

int diskNumberOfDrive(std::string& drive) {
  const auto numbers = numbersOf(drive);
  // Windows' device 0 becomes Ghost disk 1.
  return numbers ? numbers->deviceNumber + 1 : -1;
}

int partitionNumberOfDrive(std::string& drive) {
  const auto numbers = numbersOf(drive);
  return numbers ? numbers->partitionNumber : -1;
}

int driveTypeOfDrive(std::string_view letter) { return letter.empty() ? 0 : driveTypeCode(letter.front()); }

std::string ghostPartitionRef(std::string& drive) {
  // This call already shortens "C:\" to "C:", which the next one reads the same way.
  const int disk = diskNumberOfDrive(drive);
  const int partition = partitionNumberOfDrive(drive);
  return std::to_string(disk) + ":" + std::to_string(partition);
}

}  // namespace starsail
