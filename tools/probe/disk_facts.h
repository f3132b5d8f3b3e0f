// What the disk tools learn about disks, partitions and volumes, kept free of Windows types so
// the line formatting and the merging of the sources can be tested on their own.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace starsail::tools {

// Where a volume lies, in Windows' own numbers: disk from 0 (the N of \\.\PhysicalDriveN),
// partition from 1, as IOCTL_STORAGE_GET_DEVICE_NUMBER reports them.
struct PartitionLocation {
  unsigned disk = 0;
  unsigned partition = 0;
  auto operator<=>(const PartitionLocation&) const = default;
};

enum class PartitionStyle { Unknown, Mbr, Gpt, Raw };
enum class PartitionKind { Unknown, Primary, Logical, Gpt };

// One entry of a disk's partition table.
struct TablePartition {
  unsigned number = 0;  // Windows' PartitionNumber, from 1
  std::uint64_t lengthBytes = 0;
  bool active = false;  // MBR boot indicator
  PartitionKind kind = PartitionKind::Unknown;
};

// One physical disk as its own device answers; every part may be missing.
struct DiskLayout {
  unsigned index = 0;                 // Windows' disk number, from 0
  std::optional<int> busType;         // STORAGE_BUS_TYPE
  std::optional<std::uint64_t> sizeBytes;
  PartitionStyle style = PartitionStyle::Unknown;
  std::vector<TablePartition> partitions;
};

// One mounted volume (a partition with a file system Windows knows, or one it does not read).
struct VolumeFacts {
  std::wstring devicePath;                    // \Device\HarddiskVolumeN
  std::optional<PartitionLocation> location;  // missing for volumes that span disks
  std::vector<std::wstring> mountPaths;       // drive roots and mounted folders
  wchar_t letter = 0;                         // 0: the volume has no drive letter
  unsigned driveType = 0;                     // GetDriveType code, 3 = fixed
  std::wstring label;
  std::wstring fileSystem;                    // empty when Windows cannot read the volume
  std::uint64_t totalBytes = 0;
  std::optional<std::uint64_t> freeBytes;     // free space available to the caller
  bool holdsBootManager = false;              // bootmgr or ntldr in the volume's root
};

// A drive letter and the device behind it.
struct LetterFacts {
  wchar_t letter = 0;
  std::wstring devicePath;
  std::optional<PartitionLocation> location;
};

// A partition line of the probe output.
struct ProbePartition {
  unsigned number = 0;  // from 1
  std::uint64_t sizeBytes = 0;
  wchar_t letter = 0;   // 0: none
  PartitionKind kind = PartitionKind::Unknown;
  std::wstring fileSystem;
  bool active = false;
  std::wstring label;
  std::optional<std::uint64_t> freeBytes;
};

// A DISK line of the probe output with the partitions listed under it.
struct ProbeDisk {
  unsigned number = 0;  // from 1: Windows' disk number plus 1
  std::optional<int> busType;
  std::optional<std::uint64_t> sizeBytes;
  PartitionStyle style = PartitionStyle::Unknown;
  std::vector<ProbePartition> partitions;
};

}  // namespace starsail::tools
