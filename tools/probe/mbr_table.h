// The partition table read straight from a disk's sectors, for when Windows will not give the
// disk's layout: the MBR in sector 0 and the chain of extended boot records behind it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tools/probe/disk_facts.h"

namespace starsail::tools {

// Gives the bytes of one sector by its LBA, or nothing when it cannot be read.
using SectorReader = std::function<std::optional<std::vector<std::uint8_t>>(std::uint64_t lba)>;

struct SectorTable {
  PartitionStyle style = PartitionStyle::Unknown;
  std::vector<TablePartition> partitions;
};

// Nothing when sector 0 cannot be read or carries no 55 AA signature. A protective MBR (type EE)
// gives the GPT style without partitions. Otherwise the primary partitions are numbered from 1
// in slot order and the logical ones follow in chain order, extended containers and empty slots
// taking no number, as Windows numbers them.
std::optional<SectorTable> readSectorTable(const SectorReader& readSector, std::uint32_t bytesPerSector);

}  // namespace starsail::tools
