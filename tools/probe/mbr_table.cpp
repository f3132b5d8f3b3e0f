/*
 * Reads an MBR partition table through a caller-supplied sector reader. Sector 0 decides the
 * style: no boot signature gives no result, and a protective entry gives GPT with an empty list.
 * Otherwise the primary partitions are listed first and the chain of logical ones is followed
 * after them. Numbers come from the list's length, so that order matters.
 */
#include "tools/probe/mbr_table.h"

#include <set>

namespace starsail::tools {
namespace {

constexpr std::size_t entriesOffset = 446;
constexpr std::size_t entrySize = 16;
constexpr std::uint8_t protectiveType = 0xEE;
constexpr std::size_t maxLogicalPartitions = 128;  // a looping or damaged chain ends here

struct SlotEntry {
  bool bootable = false;
  std::uint8_t type = 0;
  std::uint32_t firstLba = 0;
  std::uint32_t sectorCount = 0;
};

std::uint32_t littleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // The top byte is widened to unsigned first, since shifting it as an int could reach the sign
  // bit.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool hasBootSignature(const std::optional<std::vector<std::uint8_t>>& sector) {
  return sector && sector->size() >= 512 && (*sector)[510] == 0x55 && (*sector)[511] == 0xAA;
}

// The sector must have passed hasBootSignature, which guarantees 512 bytes. Slot 3 starts at 446 +
// 48 = 494 and ends just before the signature at 510.
SlotEntry slot(const std::vector<std::uint8_t>& sector, std::size_t index) {
  std::size_t at = entriesOffset + index * entrySize;
  return {(sector[at] & 0x80) != 0, sector[at + 4], littleEndian32(sector, at + 8), littleEndian32(sector, at + 12)};
}

bool isExtended(std::uint8_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

void readLogicalChain(const SectorReader& readSector, std::uint32_t bytesPerSector, std::uint64_t extendedStart,
                      SectorTable& table) {
  std::set<std::uint64_t> visited;
  std::uint64_t recordLba = extendedStart;
  // The insert fails on a sector already seen, which ends a loop. The limit counts records read,
  // including those without a partition.
  while (visited.size() < maxLogicalPartitions && visited.insert(recordLba).second) {
    auto record = readSector(recordLba);
    // An unreadable record ends the chain, but the partitions found so far are kept.
    if (!hasBootSignature(record)) return;
    SlotEntry data = slot(*record, 0);
    if (data.type != 0 && !isExtended(data.type) && data.sectorCount != 0) {
      table.partitions.push_back({static_cast<unsigned>(table.partitions.size() + 1),
                                  std::uint64_t{data.sectorCount} * bytesPerSector, data.bootable,
                                  PartitionKind::Logical});
    }
    SlotEntry next = slot(*record, 1);
    if (!isExtended(next.type) || next.firstLba == 0) return;
    // Links count from the start of the extended partition, not from the current record: with a
    // start of 1000, links of 500 and 900 lead to 1500 and 1900.
    recordLba = extendedStart + next.firstLba;
  }
}

}  // namespace

std::optional<SectorTable> readSectorTable(const SectorReader& readSector, std::uint32_t bytesPerSector) {
  auto mbr = readSector(0);
  if (!hasBootSignature(mbr)) return std::nullopt;

  SectorTable table;
  table.style = PartitionStyle::Mbr;
  std::optional<std::uint64_t> extendedStart;
  // A pass of its own, so that a protective entry in any slot is seen before a partition is
  // listed.
  for (std::size_t i = 0; i < 4; ++i) {
    SlotEntry entry = slot(*mbr, i);
    if (entry.type == protectiveType) return SectorTable{PartitionStyle::Gpt, {}};
  }
  for (std::size_t i = 0; i < 4; ++i) {
    SlotEntry entry = slot(*mbr, i);
    // Empty slots use up no number: entries in slots 0 and 2 become partitions 1 and 2.
    if (entry.type == 0 || entry.sectorCount == 0) continue;
    if (isExtended(entry.type)) {
      // Only the first extended partition is followed, and it gets no number itself.
      if (!extendedStart) extendedStart = entry.firstLba;
      continue;
    }
    table.partitions.push_back({static_cast<unsigned>(table.partitions.size() + 1),
                                std::uint64_t{entry.sectorCount} * bytesPerSector, entry.bootable,
                                PartitionKind::Primary});
  }
  // Waits for all four slots, so logical numbers follow every primary one: after two primaries the
  // first logical is 3.
  if (extendedStart) readLogicalChain(readSector, bytesPerSector, *extendedStart, table);
  return table;
}

}  // namespace starsail::tools
