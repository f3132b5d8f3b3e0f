// The partition table read from a disk's own sectors.
#include <gtest/gtest.h>

#include <map>

#include "tools/probe/mbr_table.h"

namespace starsail::tools {
namespace {

// The fields of a 16-byte table entry that matter here; the entry's other bytes stay zero. In an
// extended record firstLba is relative, not a sector number on the disk.
struct Slot {
  std::uint8_t flag;
  std::uint8_t type;
  std::uint32_t firstLba;
  std::uint32_t sectorCount;
};

// Builds a boot record with its table at byte 446. Four entries of 16 bytes end at 510, where the
// signature begins, so pass at most four slots and a size of at least 512.
std::vector<std::uint8_t> sector(std::vector<Slot> slots, bool signed55AA = true, std::size_t size = 512) {
  std::vector<std::uint8_t> bytes(size, 0);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::uint8_t* entry = &bytes[446 + 16 * i];
    entry[0] = slots[i].flag;
    entry[4] = slots[i].type;
    // Both numbers are stored lowest byte first: 2048 is 0x800 and becomes 00 08 00 00.
    for (int b = 0; b < 4; ++b) {
      entry[8 + b] = static_cast<std::uint8_t>(slots[i].firstLba >> (8 * b));
      entry[12 + b] = static_cast<std::uint8_t>(slots[i].sectorCount >> (8 * b));
    }
  }
  // The signature stays at bytes 510 and 511 in a 4096-byte sector as well, not at the sector's
  // end.
  if (signed55AA) {
    bytes[510] = 0x55;
    bytes[511] = 0xAA;
  }
  return bytes;
}

using Disk = std::map<std::uint64_t, std::vector<std::uint8_t>>;

// The reader holds a reference, so the disk must outlive it. A sector missing from the map counts
// as a failed read, which is how the cases below make sectors unreadable.
SectorReader readerOf(const Disk& disk) {
  return [&disk](std::uint64_t lba) -> std::optional<std::vector<std::uint8_t>> {
    auto found = disk.find(lba);
    if (found == disk.end()) return std::nullopt;
    return found->second;
  };
}

struct Expected {
  unsigned number;
  std::uint64_t lengthBytes;
  bool active;
  PartitionKind kind;
};

// The map's keys are sector numbers counted from the start of the disk, whatever the sector size.
struct Case {
  const char* name;
  Disk disk;
  std::uint32_t bytesPerSector;
  std::optional<PartitionStyle> style;  // nothing: no table read
  std::vector<Expected> partitions;
};

TEST(SectorTable, ReadsPrimaryAndLogicalPartitionsAsWindowsNumbersThem) {
  constexpr auto primary = PartitionKind::Primary;
  constexpr auto logical = PartitionKind::Logical;
  // Links in extended records count from the container's start, not from the record holding them.
  // With the container at 10000, a link of 1000 leads to sector 11000. In the looping case the
  // container is at 100, so the chain reads 100, 300 and 200, and the last link leads to 300
  // again. Logical partitions are numbered after the last primary, even when a primary's slot
  // comes after the container's.
  const Case cases[] = {
      {"one active primary", {{0, sector({{0x80, 0x07, 2048, 204800}})}}, 512, PartitionStyle::Mbr,
       {{1, 204800ull * 512, true, primary}}},
      {"empty slots take no number",
       {{0, sector({{0, 0, 0, 0}, {0, 0x07, 2048, 100}, {0, 0, 0, 0}, {0x80, 0x0C, 4096, 200}})}}, 512,
       PartitionStyle::Mbr, {{1, 100 * 512, false, primary}, {2, 200 * 512, true, primary}}},
      {"logical partitions follow the primaries, the container takes no number",
       {{0, sector({{0x80, 0x07, 2048, 1000}, {0, 0x0F, 10000, 5000}, {0, 0x07, 20000, 300}})},
        {10000, sector({{0, 0x07, 63, 400}, {0, 0x05, 1000, 1000}})},
        {11000, sector({{0, 0x0B, 63, 500}})}},
       512, PartitionStyle::Mbr,
       {{1, 1000 * 512, true, primary}, {2, 300 * 512, false, primary}, {3, 400 * 512, false, logical},
        {4, 500 * 512, false, logical}}},
      {"a link back to the container's start ends the chain",
       {{0, sector({{0, 0x05, 100, 900}})}, {100, sector({{0, 0x07, 63, 50}, {0, 0x05, 0, 900}})}}, 512,
       PartitionStyle::Mbr, {{1, 50 * 512, false, logical}}},
      {"a looping chain ends after each record was read once",
       {{0, sector({{0, 0x05, 100, 900}})},
        {100, sector({{0, 0x07, 63, 50}, {0, 0x05, 200, 100}})},
        {300, sector({{0, 0x07, 63, 60}, {0, 0x05, 100, 100}})},
        {200, sector({{0, 0x07, 63, 70}, {0, 0x05, 200, 100}})}},
       512, PartitionStyle::Mbr,
       {{1, 50 * 512, false, logical}, {2, 60 * 512, false, logical}, {3, 70 * 512, false, logical}}},
      {"an unreadable extended record ends the chain",
       {{0, sector({{0x80, 0x07, 63, 10}, {0, 0x05, 100, 900}})}}, 512, PartitionStyle::Mbr,
       {{1, 10 * 512, true, primary}}},
      {"4096-byte sectors", {{0, sector({{0x80, 0x07, 256, 1000}}, true, 4096)}}, 4096, PartitionStyle::Mbr,
       {{1, 1000ull * 4096, true, primary}}},
      {"protective MBR of a GPT disk", {{0, sector({{0, 0xEE, 1, 0xFFFFFFFF}})}}, 512, PartitionStyle::Gpt, {}},
      {"no boot signature", {{0, sector({{0x80, 0x07, 63, 10}}, false)}}, 512, std::nullopt, {}},
      {"sector 0 cannot be read", {}, 512, std::nullopt, {}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SectorTable> table = readSectorTable(readerOf(c.disk), c.bytesPerSector);
    // A failed assertion leaves the whole test, so the cases after it do not run. Past this line
    // both sides agree on whether there is a table, so the style can be read from the case.
    ASSERT_EQ(table.has_value(), c.style.has_value());
    if (!table) continue;
    EXPECT_EQ(table->style, *c.style);
    // The sizes must match before the loop, which indexes both lists by the same position.
    ASSERT_EQ(table->partitions.size(), c.partitions.size());
    for (std::size_t i = 0; i < c.partitions.size(); ++i) {
      EXPECT_EQ(table->partitions[i].number, c.partitions[i].number);
      EXPECT_EQ(table->partitions[i].lengthBytes, c.partitions[i].lengthBytes);
      EXPECT_EQ(table->partitions[i].active, c.partitions[i].active);
      EXPECT_EQ(table->partitions[i].kind, c.partitions[i].kind);
    }
  }
}

}  // namespace
}  // namespace starsail::tools
