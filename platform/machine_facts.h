// Facts about the machine that the modern reinstall needs: how it starts (firmware, Secure
// Boot), how its disks are partitioned, whether BitLocker guards a volume, and the processor
// as the machine has it. Each answers "unknown" when Windows does not tell.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace starsail {

enum class FirmwareType { unknown, bios, uefi };

struct FirmwareFacts {
  FirmwareType type = FirmwareType::unknown;
  std::optional<bool> secureBoot;  // UEFI only; nothing when it cannot be read
};

FirmwareFacts firmwareFacts();

enum class PartitionStyle { unknown, mbr, gpt };

struct PartitionEntry {
  int number = 0;                // from 1, as the storage driver numbers them
  std::uint64_t offset = 0;      // bytes from the start of the disk
  std::uint64_t length = 0;      // bytes
  std::string gptType;           // GPT: the type GUID in lower case, without braces
  std::uint8_t mbrType = 0;      // MBR: the partition type byte
  bool active = false;           // MBR: the boot indicator
};

struct DiskLayout {
  PartitionStyle style = PartitionStyle::unknown;
  std::vector<PartitionEntry> partitions;
};

// The partition table of physical disk `diskNumber` (from 0); style unknown when it cannot be read.
DiskLayout diskLayout(int diskNumber);

enum class BitLockerState {
  unknown,     // no answer (no BitLocker on this Windows, or no rights)
  off,         // not encrypted
  on,          // encrypted, protection on, unlocked
  suspended,   // encrypted, protection suspended (readable by anyone who starts the machine)
  converting,  // encryption or decryption under way
  locked,      // encrypted and locked: nothing on it can be read
};

BitLockerState bitLockerState(char driveLetter);

// The processor architecture as Windows numbers it (0 x86, 5 ARM, 9 x64, 12 ARM64), as the
// machine has it, not as a 32-bit program sees it; -1 when unknown.
int nativeProcessorArchitecture();

// The running Windows' edition as its registry names it (the value EditionID of the key
// SOFTWARE\Microsoft\Windows NT\CurrentVersion: "Professional", "Core", ...); empty when none.
std::string windowsEditionId();

}  // namespace starsail
