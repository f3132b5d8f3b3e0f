// Which volumes get a temporary drive letter, and which letters they get.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/probe/disk_facts.h"

namespace starsail::tools {

// Which partitions a run may touch, in the probe's numbers (disk and partition from 1);
// an empty field means every disk or every partition.
struct PartitionFilter {
  std::optional<unsigned> disk;
  std::optional<unsigned> partition;
};

// The volumes (their indexes, in the order given) that may get a letter: on a fixed drive, with
// no drive letter and no mount point at all, with a file system Windows reads (a volume Windows
// cannot read would only greet the user with an offer to format it), and inside the filter.
std::vector<std::size_t> letterlessVolumes(const std::vector<VolumeFacts>& volumes, const PartitionFilter& filter);

// Free letters for `count` volumes, from Z down to C; A and B are never handed out.
// `usedLetters` has bit 0 for A, bit 1 for B and so on, as GetLogicalDrives gives it.
// Fewer letters than asked for when the alphabet runs out.
std::vector<wchar_t> freeLettersFromEnd(std::uint32_t usedLetters, std::size_t count);

}  // namespace starsail::tools
