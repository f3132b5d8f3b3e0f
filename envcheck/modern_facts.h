// What the check learns about the machine for the modern route (a WIM or ESD image applied
// from the recovery environment): how it starts, the system disk and its EFI system partition,
// the recovery environment, BitLocker on the system drive and on every drive that could hold
// the image, and the processor.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "envcheck/recovery_facts.h"
#include "platform/machine_facts.h"

namespace starsail {

inline constexpr std::string_view espTypeGuid = "c12a7328-f81f-11d2-ba4b-00a0c93ec93b";
inline constexpr std::uint8_t mbrEspType = 0xEF;

struct EspFacts {
  int disk = -1;       // physical disk, from 0
  int partition = -1;  // from 1
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
};

struct DriveEncryption {
  char letter = 0;
  BitLockerState state = BitLockerState::unknown;
};

struct ModernFacts {
  FirmwareFacts firmware;
  char systemDrive = 0;
  int systemDisk = -1;  // the physical disk of the system drive, from 0; -1 unknown
  PartitionStyle style = PartitionStyle::unknown;
  std::optional<EspFacts> esp;
  RecoveryFacts recovery;
  BitLockerState systemBitLocker = BitLockerState::unknown;
  std::vector<DriveEncryption> storeDrives;  // every fixed drive, the system drive too
  int architecture = -1;                     // the machine's processor (Windows' numbers)

  BitLockerState bitLockerOf(char letter) const;
};

// The EFI system partition of a layout: the GPT type above, or type 0xEF on MBR.
std::optional<EspFacts> findEsp(const DiskLayout& layout, int disk);

// Gathers every fact, logging each; runs on the check's thread.
ModernFacts gatherModernFacts(char systemDrive);

// The facts of the last check (what the download page and the reinstall read), and their
// replacement by a newer check. Safe from any thread.
std::optional<ModernFacts> latestModernFacts();
void rememberModernFacts(const ModernFacts& facts);

// Texts of the page.
std::string firmwareText(const ModernFacts& facts);  // "UEFI · GPT", "BIOS · MBR"
std::string bootFactsText(const ModernFacts& facts);     // "UEFI · GPT · 安全启动：开启"
std::string storageFactsText(const ModernFacts& facts);  // "恢复环境：已启用 · BitLocker：C:开启 D:关闭"
std::string bitLockerText(BitLockerState state);     // "关闭", "开启", "已锁定", ...

}  // namespace starsail
