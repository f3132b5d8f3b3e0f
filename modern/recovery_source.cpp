#include "modern/recovery_source.h"

#include <cctype>

#include "platform/disks.h"
#include "platform/files.h"
#include "platform/log.h"

namespace starsail {
namespace {

// The path inside the partition of a GLOBALROOT location:
// "\\?\GLOBALROOT\device\harddisk0\partition4\Recovery\WindowsRE" gives "\Recovery\WindowsRE".
std::string folderInPartition(const std::string& location) {
  std::string lower = location;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = lower.find("\\partition");
  if (at == std::string::npos) return location;
  const std::size_t after = location.find('\\', at + 1);
  return after == std::string::npos ? std::string() : location.substr(after);
}

// The partition of the system disk that starts at ReAgent.xml's offset.
int partitionAtOffset(int disk, std::uint64_t offset) {
  if (disk < 0 || offset == 0) return -1;
  for (const PartitionEntry& p : diskLayout(disk).partitions)
    if (p.offset == offset) return p.number;
  return -1;
}

std::optional<std::string> onPartition(int disk, int partition, const std::string& folder, LentLetter& lent) {
  if (disk < 0 || partition < 1) return std::nullopt;
  std::optional<std::string> drive = letterOfPartition(disk, partition);
  if (!drive) drive = lent.lend(disk, partition);
  if (!drive) {
    logLine("the recovery partition (disk " + std::to_string(disk) + " partition " + std::to_string(partition) +
            ") cannot be given a letter");
    return std::nullopt;
  }
  return *drive + folder + "\\winre.wim";
}

std::optional<std::string> existing(std::optional<std::string> path) {
  if (!path) return std::nullopt;
  if (fileSize(*path)) return path;
  logLine("no recovery image at " + *path);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> locateRecoveryImage(const ModernFacts& facts, LentLetter& lent) {
  const RecoveryFacts& re = facts.recovery;
  if (re.state == RecoveryState::enabled) {
    if (re.disk >= 0) return existing(onPartition(re.disk, re.partition, folderInPartition(re.location), lent));
    // ReAgent.xml names the folder on its partition and where that partition starts.
    const int partition = partitionAtOffset(facts.systemDisk, re.partitionOffset);
    if (partition >= 1) return existing(onPartition(facts.systemDisk, partition, re.location, lent));
    if (!re.location.empty() && facts.systemDrive)
      return existing(std::string(1, facts.systemDrive) + ":" + re.location + "\\winre.wim");
    return std::nullopt;
  }
  // Disabled, Windows keeps the image in System32\Recovery until it is enabled again.
  if (re.state == RecoveryState::disabled) return existing(nativeSystemFolder() + "Recovery\\winre.wim");
  return std::nullopt;
}

}  // namespace starsail
