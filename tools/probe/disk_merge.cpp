/*
 * Joins three sources into one list of disks. attachLetters writes the drive letters into the
 * volumes, and mergeDiskFacts then copies them to the partitions, so letters have to be attached
 * first to appear in the result. In the merge the partition tables go in before the volumes,
 * because table sizes and flags take precedence.
 */
#include "tools/probe/disk_merge.h"

#include <algorithm>
#include <cwctype>
#include <map>

namespace starsail::tools {
namespace {

bool pointsAt(const LetterFacts& letter, const VolumeFacts& volume) {
  // Two empty paths would compare equal, so an empty one is not taken as a match and the location
  // decides.
  if (!letter.devicePath.empty() && letter.devicePath == volume.devicePath) return true;
  return letter.location && volume.location && *letter.location == *volume.location;
}

wchar_t letterOfDriveRoot(const std::vector<std::wstring>& mountPaths) {
  for (const std::wstring& path : mountPaths) {
    // Only a bare root such as "d:\" counts, giving D. A mounted folder like "C:\Data\" is longer
    // than three characters.
    if (path.size() == 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\') {
      return static_cast<wchar_t>(std::towupper(path[0]));
    }
  }
  return 0;
}

// The reference points into the vector and may dangle once another partition is added to the same
// disk, so use it before the next call.
ProbePartition& partitionNumbered(ProbeDisk& disk, unsigned number, std::uint64_t sizeIfNew) {
  auto found = std::find_if(disk.partitions.begin(), disk.partitions.end(),
                            [&](const ProbePartition& p) { return p.number == number; });
  if (found != disk.partitions.end()) return *found;
  ProbePartition added;
  added.number = number;
  added.sizeBytes = sizeIfNew;
  return disk.partitions.emplace_back(std::move(added));
}

void fillFromVolume(ProbePartition& partition, const VolumeFacts& volume, bool tableRead) {
  if (!partition.letter) partition.letter = volume.letter;
  partition.label = volume.label;
  partition.fileSystem = volume.fileSystem;
  partition.freeBytes = volume.freeBytes;
  // Without the partition table (the disk refused to give it) the boot indicator is unknown; the
  // partition the running boot manager was loaded from is the one the machine boots.
  if (!tableRead) partition.active = volume.holdsBootManager;
}

}  // namespace

std::vector<LetterFacts> attachLetters(std::vector<VolumeFacts>& volumes, const std::vector<LetterFacts>& letters) {
  std::vector<LetterFacts> sorted = letters;
  // Sorting makes the lowest letter win: if D and M both point at a volume, it gets D.
  std::sort(sorted.begin(), sorted.end(), [](const LetterFacts& a, const LetterFacts& b) { return a.letter < b.letter; });

  std::vector<LetterFacts> unclaimed;
  for (const LetterFacts& letter : sorted) {
    bool claimed = false;
    for (VolumeFacts& volume : volumes) {
      if (!pointsAt(letter, volume)) continue;
      if (!volume.letter) volume.letter = letter.letter;
      // A letter counts as claimed even when the volume already had one, so M in that case is not
      // returned as left over.
      claimed = true;
    }
    if (!claimed) unclaimed.push_back(letter);
  }
  // Runs after all device matches, so a mount path only fills in where no letter was found.
  for (VolumeFacts& volume : volumes) {
    if (!volume.letter) volume.letter = letterOfDriveRoot(volume.mountPaths);
  }
  return unclaimed;
}

std::vector<ProbeDisk> mergeDiskFacts(const std::vector<DiskLayout>& layouts, const std::vector<VolumeFacts>& volumes) {
  std::map<unsigned, ProbeDisk> byIndex;
  for (const DiskLayout& layout : layouts) {
    // The map creates the disk on first use and keeps the disks ordered by index.
    ProbeDisk& disk = byIndex[layout.index];
    disk.number = layout.index + 1;
    disk.busType = layout.busType;
    disk.sizeBytes = layout.sizeBytes;
    disk.style = layout.style;
    for (const TablePartition& entry : layout.partitions) {
      ProbePartition& partition = partitionNumbered(disk, entry.number, entry.lengthBytes);
      partition.sizeBytes = entry.lengthBytes;
      partition.active = entry.active;
      partition.kind = entry.kind;
    }
  }
  for (const VolumeFacts& volume : volumes) {
    // Partition numbers start at 1, so 0 means the volume lies on no partition.
    if (!volume.location || volume.location->partition == 0) continue;
    ProbeDisk& disk = byIndex[volume.location->disk];
    disk.number = volume.location->disk + 1;
    const bool tableRead = std::any_of(layouts.begin(), layouts.end(), [&](const DiskLayout& layout) {
      // A layout without partitions counts as unread, so the boot manager then decides which
      // partition is active.
      return layout.index == volume.location->disk && !layout.partitions.empty();
    });
    // The volume's size is used only if the partition is new; a size from the table stays.
    fillFromVolume(partitionNumbered(disk, volume.location->partition, volume.totalBytes), volume, tableRead);
  }

  std::vector<ProbeDisk> disks;
  for (auto& [index, disk] : byIndex) {
    // Volumes may have appended partitions out of order, such as 1 after 2.
    std::sort(disk.partitions.begin(), disk.partitions.end(),
              [](const ProbePartition& a, const ProbePartition& b) { return a.number < b.number; });
    disks.push_back(std::move(disk));
  }
  return disks;
}

}  // namespace starsail::tools
