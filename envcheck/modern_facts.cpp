/*
 * Collects the machine's facts in one pass, keeps the latest set for other threads, and words the
 * facts for the page and the log. When the system disk cannot be found, the partition style stays
 * unknown and gathering goes on. The stored set is copied and replaced whole under one lock, so a
 * reader gets the facts of a single check, not a mixture of two.
 */
#include "envcheck/modern_facts.h"

#include <cctype>

#include "platform/disks.h"
#include "platform/log.h"

namespace starsail {

namespace {

std::mutex& factsLock() {
  static std::mutex lock;
  return lock;
}
std::optional<ModernFacts>& storedFacts() {
  static std::optional<ModernFacts> facts;
  return facts;
}

const char* styleName(PartitionStyle style) {
  return style == PartitionStyle::gpt ? "GPT" : style == PartitionStyle::mbr ? "MBR" : "未知";
}

const char* firmwareName(FirmwareType type) {
  return type == FirmwareType::uefi ? "UEFI" : type == FirmwareType::bios ? "BIOS" : "未知";
}

}  // namespace

// Folds the letter to upper case and looks among the fixed drives first. The system drive falls
// back to systemBitLocker when it is not listed there; any other unlisted letter is unknown.
BitLockerState ModernFacts::bitLockerOf(char letter) const {
  letter = char(std::toupper(static_cast<unsigned char>(letter)));
  for (const DriveEncryption& d : storeDrives)
    if (d.letter == letter) return d.state;
  return letter == systemDrive ? systemBitLocker : BitLockerState::unknown;
}

// Takes the first matching partition in the layout's order. A layout of unknown style matches
// nothing, because neither type test can succeed.
std::optional<EspFacts> findEsp(const DiskLayout& layout, int disk) {
  for (const PartitionEntry& p : layout.partitions) {
    const bool esp = layout.style == PartitionStyle::gpt ? p.gptType == espTypeGuid
                                                         : layout.style == PartitionStyle::mbr && p.mbrType == mbrEspType;
    if (esp) return EspFacts{disk, p.number, p.offset, p.length};
  }
  return std::nullopt;
}

ModernFacts gatherModernFacts(char systemDrive) {
  ModernFacts facts;
  facts.systemDrive = char(std::toupper(static_cast<unsigned char>(systemDrive)));
  facts.firmware = firmwareFacts();
  // Kept in Windows' numbering from 0, unlike diskNumberOfDrive, which adds 1. The layout and the
  // EFI system partition below depend on this number.
  if (const auto numbers = storageNumbersOfVolume(facts.systemDrive)) facts.systemDisk = numbers->deviceNumber;
  if (facts.systemDisk >= 0) {
    const DiskLayout layout = diskLayout(facts.systemDisk);
    facts.style = layout.style;
    facts.esp = findEsp(layout, facts.systemDisk);
  }
  facts.recovery = queryRecoveryFacts();
  facts.systemBitLocker = bitLockerState(facts.systemDrive);
  // Type code 2 is a fixed drive, so removable, network and CD-ROM drives are left out.
  for (const char letter : logicalDriveLetters())
    if (driveTypeCode(letter) == 2) facts.storeDrives.push_back({letter, bitLockerState(letter)});
  facts.architecture = nativeProcessorArchitecture();

  std::string drives;
  for (const DriveEncryption& d : facts.storeDrives) drives += std::string(" ") + d.letter + ":" + bitLockerText(d.state);
  // Secure Boot is an optional fact: without an answer the log line says neither on nor off.
  logLine(std::string("machine: firmware ") + firmwareName(facts.firmware.type) +
          (facts.firmware.secureBoot ? (*facts.firmware.secureBoot ? ", Secure Boot on" : ", Secure Boot off") : "") +
          ", system disk " + std::to_string(facts.systemDisk) + " " + styleName(facts.style) +
          (facts.esp ? ", EFI system partition " + std::to_string(facts.esp->partition) + " of " +
                           std::to_string(facts.esp->bytes) + " bytes"
                     : ", no EFI system partition") +
          ", processor " + std::to_string(facts.architecture) + ", BitLocker" + drives);
  return facts;
}

std::optional<ModernFacts> latestModernFacts() {
  std::lock_guard guard(factsLock());
  // The returned copy is made before the guard releases the lock.
  return storedFacts();
}

void rememberModernFacts(const ModernFacts& facts) {
  std::lock_guard guard(factsLock());
  storedFacts() = facts;
}

std::string firmwareText(const ModernFacts& facts) {
  return std::string(firmwareName(facts.firmware.type)) + " · " + styleName(facts.style);
}

std::string bootFactsText(const ModernFacts& facts) {
  std::string text = firmwareText(facts);
  // Secure Boot is worded only for UEFI; there a missing answer reads "未知".
  if (facts.firmware.type == FirmwareType::uefi)
    text += std::string(" · 安全启动：") + (!facts.firmware.secureBoot ? "未知" : *facts.firmware.secureBoot ? "开启" : "关闭");
  return text;
}

std::string storageFactsText(const ModernFacts& facts) {
  std::string text = "恢复环境：";
  text += facts.recovery.state == RecoveryState::enabled    ? "已启用"
          : facts.recovery.state == RecoveryState::disabled ? "已禁用"
                                                            : "无";
  text += " · BitLocker：";
  std::string drives;
  for (const DriveEncryption& d : facts.storeDrives)
    drives += std::string(drives.empty() ? "" : " ") + d.letter + ":" + bitLockerText(d.state);
  // With no fixed drive listed, the system drive's state stands alone, without a letter.
  return text + (drives.empty() ? std::string(bitLockerText(facts.systemBitLocker)) : drives);
}

std::string bitLockerText(BitLockerState state) {
  // An unknown state, or a value outside the enum, ends at the return below the switch.
  switch (state) {
    case BitLockerState::off: return "关闭";
    case BitLockerState::on: return "开启";
    case BitLockerState::suspended: return "已暂停";
    case BitLockerState::converting: return "加密转换中";
    case BitLockerState::locked: return "已锁定";
    case BitLockerState::unknown: break;
  }
  return "未知";
}

}  // namespace starsail
