// Putting together disks, volumes and drive letters.
#include <gtest/gtest.h>

#include "tools/probe/disk_merge.h"

namespace starsail::tools {
namespace {

// The ull suffix makes the arithmetic 64-bit; 500 GiB would overflow 32 bits.
constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;

// Builds a volume of 30 GiB with 10 GiB free, figures that tell volume data from the table's sizes
// in the checks. Letter and boot manager flag keep their defaults unless a test sets them.
VolumeFacts volume(std::wstring device, std::optional<PartitionLocation> location, std::wstring label,
                   std::vector<std::wstring> mountPaths = {}) {
  VolumeFacts v;
  v.devicePath = std::move(device);
  v.location = location;
  v.label = std::move(label);
  v.mountPaths = std::move(mountPaths);
  v.fileSystem = L"NTFS";
  v.totalBytes = 30 * GiB;
  v.freeBytes = 10 * GiB;
  return v;
}

TEST(AttachLetters, FindsEachVolumesLetterByDeviceOrByLocation) {
  std::vector<VolumeFacts> volumes = {
      volume(L"\\Device\\HarddiskVolume1", PartitionLocation{0, 1}, L"boot"),            // letter by device path
      volume(L"\\Device\\HarddiskVolume2", PartitionLocation{0, 2}, L"sys", {L"C:\\"}),  // by location
      volume(L"\\Device\\HarddiskVolume3", PartitionLocation{0, 3}, L"data", {L"C:\\data\\"}),  // folder only
      volume(L"\\Device\\HarddiskVolume4", PartitionLocation{1, 1}, L"usb", {L"g:\\"}),  // mount manager only
  };
  std::vector<LetterFacts> letters = {
      {L'Z', L"\\Device\\HarddiskVolume1", std::nullopt},  // given by DefineDosDevice: no mount point
      {L'C', L"\\Device\\Elsewhere", PartitionLocation{0, 2}},
      {L'D', L"\\Device\\CdRom0", std::nullopt},
      {L'Y', L"\\Device\\HarddiskVolume1", PartitionLocation{0, 1}},  // a second letter of volume 1
  };

  // Fills in the volumes' letters and returns the entries that match no volume. C belongs to
  // volume 2 by location although its device path differs; G comes from the mount path "g:\", in
  // upper case.
  std::vector<LetterFacts> unclaimed = attachLetters(volumes, letters);

  // Z and Y both name volume 1, Z by device path alone; Y is taken although it stands later in the
  // list.
  EXPECT_EQ(volumes[0].letter, L'Y');  // the first in letter order
  EXPECT_EQ(volumes[1].letter, L'C');
  // A mount path such as "C:\data\" is a folder, not a drive root, so it gives no letter.
  EXPECT_EQ(volumes[2].letter, 0);
  EXPECT_EQ(volumes[3].letter, L'G');
  // Z is absent too: it matched a volume, even though Y was chosen.
  ASSERT_EQ(unclaimed.size(), 1u);
  EXPECT_EQ(unclaimed[0].letter, L'D');
}

TEST(MergeDiskFacts, TableGivesThePartitionsAndVolumesTheirNames) {
  DiskLayout layout{0, 0x0B, 500 * GiB, PartitionStyle::Mbr,
                    {{1, 100 * 1024 * 1024, true, PartitionKind::Primary},
                     {2, 60 * GiB, false, PartitionKind::Primary},
                     {3, 5 * GiB, false, PartitionKind::Primary}}};
  VolumeFacts reserved = volume(L"\\Device\\HarddiskVolume1", PartitionLocation{0, 1}, L"系统保留");
  VolumeFacts system = volume(L"\\Device\\HarddiskVolume2", PartitionLocation{0, 2}, L"系统");
  system.letter = L'C';

  // The volumes are passed in reverse, so they must be matched to the table by disk and partition
  // number, not by position.
  std::vector<ProbeDisk> disks = mergeDiskFacts({layout}, {system, reserved});

  ASSERT_EQ(disks.size(), 1u);
  // Disk indexes start at 0 in the input and at 1 in the result; partition numbers stay as they
  // are.
  EXPECT_EQ(disks[0].number, 1u);
  EXPECT_EQ(disks[0].busType, 0x0B);
  EXPECT_EQ(disks[0].style, PartitionStyle::Mbr);
  const auto& parts = disks[0].partitions;
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].letter, 0);
  EXPECT_EQ(parts[0].label, L"系统保留");
  EXPECT_TRUE(parts[0].active);
  EXPECT_EQ(parts[0].sizeBytes, 100u * 1024 * 1024);  // the table's size, not the file system's
  EXPECT_EQ(parts[1].letter, L'C');
  EXPECT_EQ(parts[1].freeBytes, 10 * GiB);
  EXPECT_FALSE(parts[1].active);
  EXPECT_EQ(parts[2].fileSystem, L"");  // no volume: Windows does not read it
  EXPECT_EQ(parts[2].kind, PartitionKind::Primary);
}

TEST(MergeDiskFacts, VolumesStandInWhereTheTableIsUnknown) {
  DiskLayout unreadable{0, 1, 80 * GiB, PartitionStyle::Unknown, {}};
  VolumeFacts c = volume(L"\\Device\\HarddiskVolume1", PartitionLocation{0, 1}, L"");
  c.letter = L'C';
  // Disk index 2 has no layout, so the merge has to create disk 3 for this volume.
  VolumeFacts onUnopenedDisk = volume(L"\\Device\\HarddiskVolume7", PartitionLocation{2, 3}, L"x");
  VolumeFacts spanned = volume(L"\\Device\\HarddiskVolume9", std::nullopt, L"spanned");
  VolumeFacts wholeDisk = volume(L"\\Device\\Floppy", PartitionLocation{3, 0}, L"");

  std::vector<ProbeDisk> disks = mergeDiskFacts({unreadable}, {onUnopenedDisk, spanned, c, wholeDisk});

  // Four volumes give two disks: the spanned one has no location and the floppy has partition
  // number 0, so neither becomes a partition.
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_EQ(disks[0].number, 1u);
  ASSERT_EQ(disks[0].partitions.size(), 1u);
  EXPECT_EQ(disks[0].partitions[0].number, 1u);
  EXPECT_EQ(disks[0].partitions[0].letter, L'C');
  // With no table entry to ask, the size is the volume's total and the kind stays Unknown.
  EXPECT_EQ(disks[0].partitions[0].sizeBytes, 30 * GiB);
  EXPECT_EQ(disks[0].partitions[0].kind, PartitionKind::Unknown);
  EXPECT_EQ(disks[1].number, 3u);
  // The bus type is known from a layout alone; this disk was made from a volume.
  EXPECT_FALSE(disks[1].busType.has_value());
  ASSERT_EQ(disks[1].partitions.size(), 1u);
  EXPECT_EQ(disks[1].partitions[0].number, 3u);
}

// The boot indicator comes from the table; only where the table is unknown does the partition
// holding the boot manager stand in for it.
TEST(MergeDiskFacts, BootManagerMarksTheActivePartitionOnlyWithoutATable) {
  DiskLayout table{0, 1, 80 * GiB, PartitionStyle::Mbr,
                   {{1, 30 * GiB, false, PartitionKind::Primary}, {2, 30 * GiB, true, PartitionKind::Primary}}};
  DiskLayout unreadable{1, 1, 80 * GiB, PartitionStyle::Unknown, {}};
  // Sits on partition 1 while the table marks partition 2, so the two sources disagree.
  VolumeFacts withLoaderOnTable = volume(L"\\Device\\HarddiskVolume1", PartitionLocation{0, 1}, L"");
  withLoaderOnTable.holdsBootManager = true;
  VolumeFacts withLoader = volume(L"\\Device\\HarddiskVolume3", PartitionLocation{1, 1}, L"");
  withLoader.holdsBootManager = true;
  VolumeFacts data = volume(L"\\Device\\HarddiskVolume4", PartitionLocation{1, 2}, L"");

  std::vector<ProbeDisk> disks = mergeDiskFacts({table, unreadable}, {withLoaderOnTable, withLoader, data});

  ASSERT_EQ(disks.size(), 2u);
  ASSERT_EQ(disks[0].partitions.size(), 2u);
  EXPECT_FALSE(disks[0].partitions[0].active);  // the table says partition 2
  EXPECT_TRUE(disks[0].partitions[1].active);
  ASSERT_EQ(disks[1].partitions.size(), 2u);
  EXPECT_TRUE(disks[1].partitions[0].active);
  EXPECT_FALSE(disks[1].partitions[1].active);
}

TEST(MergeDiskFacts, DisksAndPartitionsComeInNumberOrder) {
  DiskLayout second{1, 7, GiB, PartitionStyle::Mbr, {{2, GiB / 2, false, PartitionKind::Primary}}};
  DiskLayout first{0, 3, GiB, PartitionStyle::Mbr, {}};
  VolumeFacts extra = volume(L"\\Device\\HarddiskVolume5", PartitionLocation{1, 1}, L"");

  // The input is out of order: disk index 1 comes first, and its table lists partition 2 while the
  // volume adds partition 1.
  std::vector<ProbeDisk> disks = mergeDiskFacts({second, first}, {extra});

  ASSERT_EQ(disks.size(), 2u);
  // A disk with an empty table is still listed.
  EXPECT_EQ(disks[0].number, 1u);
  EXPECT_EQ(disks[1].number, 2u);
  ASSERT_EQ(disks[1].partitions.size(), 2u);
  EXPECT_EQ(disks[1].partitions[0].number, 1u);
  EXPECT_EQ(disks[1].partitions[1].number, 2u);
}

}  // namespace
}  // namespace starsail::tools
