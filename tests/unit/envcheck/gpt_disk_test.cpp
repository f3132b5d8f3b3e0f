// The GPT test on the bytes real disks start with: an MBR disk, a GPT disk behind its
// protective MBR, a GPT disk with 4096-byte sectors, and disks that cannot be read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "state/app_state.h"
#include "envcheck/disk_facts.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}
void put64(std::string& s, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A master boot record with one partition entry of the given type, boot flag set.
std::string masterBootRecord(unsigned char partitionType, std::size_t sectorSize) {
  std::string sector(sectorSize, '\0');
  sector[0] = char(0xEB);  // boot code starts with a jump
  sector[1] = char(0x63);
  sector[446] = char(0x80);
  sector[446 + 4] = char(partitionType);
  put32(sector, 446 + 8, partitionType == 0xEE ? 1 : 2048);
  put32(sector, 446 + 12, 0x0FFFFFFF);
  sector[510] = char(0x55);
  sector[511] = char(0xAA);
  return sector;
}

// A GPT header as the partitioning tools write it, with both CRC-32 fields filled in.
std::string gptHeader(std::size_t sectorSize, const char* signature = "EFI PART") {
  std::string h(sectorSize, '\0');
  std::memcpy(h.data(), signature, 8);
  put32(h, 8, 0x00010000);   // revision 1.0
  put32(h, 12, 92);          // header size
  put64(h, 24, 1);           // this header's LBA
  put64(h, 32, 0x3FFFFFF);   // the backup header's LBA
  put64(h, 40, 34);          // first usable LBA
  put64(h, 48, 0x3FFFFDE);   // last usable LBA
  for (int i = 0; i < 16; ++i) h[56 + i] = char(0x10 + i);  // disk GUID
  put64(h, 72, 2);           // partition entries start at LBA 2
  put32(h, 80, 128);         // 128 entries
  put32(h, 84, 128);         // of 128 bytes each
  const std::string entries(128 * 128, '\0');
  put32(h, 88, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(entries.data()), uInt(entries.size()))));
  put32(h, 16, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(h.data()), 92)));
  return h;
}

TEST(GptDiskTest, TheSecondSectorDecidesAndIsKept) {
  struct Case {
    const char* what;
    std::string disk;
    int expected;
  } cases[] = {
      {"MBR disk", masterBootRecord(0x07, 512) + std::string(512 * 63, '\0'), 0},
      {"GPT disk", masterBootRecord(0xEE, 512) + gptHeader(512) + std::string(512 * 32, '\0'), 1},
      // 4096-byte sectors: the header starts at byte 4096, byte 512 lies inside the MBR sector.
      {"GPT disk with 4K sectors", masterBootRecord(0xEE, 4096) + gptHeader(4096) + std::string(4096 * 4, '\0'), 0},
      {"signature in other letter case", masterBootRecord(0xEE, 512) + gptHeader(512, "efi part") + std::string(512, '\0'), 0},
      {"disk shorter than two sectors", masterBootRecord(0x07, 512) + std::string(100, '\0'), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::resetMachine();
    appState().gptProbeSector = "stale";
    fake::machine().physicalDisks[0] = c.disk;
    EXPECT_EQ(isGptDisk(0), c.expected);
    if (c.expected >= 0) EXPECT_EQ(appState().gptProbeSector, c.disk.substr(512, 512));
  }
}

TEST(GptDiskTest, ADiskThatCannotBeOpenedGivesMinusOne) {
  fake::resetMachine();
  fake::machine().physicalDisks[0] = masterBootRecord(0xEE, 512) + gptHeader(512);
  EXPECT_EQ(isGptDisk(0), 1);
  EXPECT_EQ(isGptDisk(1), -1);
}

}  // namespace
}  // namespace starsail
