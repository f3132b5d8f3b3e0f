/*
 * Picks the volumes that need a letter and, separately, the letters to hand out. Volumes come back
 * as indexes into the caller's vector, so that vector must not be reordered before they are used.
 */
#include "tools/letters/letter_plan.h"

namespace starsail::tools {
namespace {

constexpr unsigned driveFixed = 3;  // DRIVE_FIXED

bool insideFilter(const VolumeFacts& volume, const PartitionFilter& filter) {
  if (!filter.disk && !filter.partition) return true;
  if (!volume.location) return false;
  // The filter counts disks from 1 and the location from 0: filter disk 1 matches location disk 0.
  // Partition numbers count from 1 in both.
  if (filter.disk && *filter.disk != volume.location->disk + 1) return false;
  return !filter.partition || *filter.partition == volume.location->partition;
}

}  // namespace

std::vector<std::size_t> letterlessVolumes(const std::vector<VolumeFacts>& volumes, const PartitionFilter& filter) {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const VolumeFacts& volume = volumes[i];
    if (volume.letter || !volume.mountPaths.empty()) continue;
    if (volume.driveType != driveFixed || volume.fileSystem.empty()) continue;
    if (insideFilter(volume, filter)) chosen.push_back(i);
  }
  return chosen;
}

std::vector<wchar_t> freeLettersFromEnd(std::uint32_t usedLetters, std::size_t count) {
  std::vector<wchar_t> letters;
  // Bit 25 is Z and bit 2 is C.
  for (int bit = 25; bit >= 2 && letters.size() < count; --bit) {
    if (!(usedLetters & (1u << bit))) letters.push_back(static_cast<wchar_t>(L'A' + bit));
  }
  return letters;
}

}  // namespace starsail::tools
