// The [testMachine] answers of a test build (test_machine_override.h); compiled into test
// builds only.
#ifdef STARSAIL_TEST_MACHINE
#include "platform/win32/test_machine_override.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/win32/wide.h"

namespace starsail::test_machine {

namespace {

// A missing key reads as an empty string, which the routines below take as "no override". The file
// is opened anew on each call, and values are cut at 255 characters.
std::string value(const char* key) {
  const std::wstring ini = win32::wide(programFolder() + "\\StarSail.ini");
  wchar_t text[256] = L"";
  GetPrivateProfileStringW(L"testMachine", win32::wide(key).c_str(), L"", text, 256, ini.c_str());
  return win32::narrow(text);
}

}  // namespace

void overrideFirmware(FirmwareFacts& facts) {
  const std::string firmware = value("firmware"), secureBoot = value("secureBoot");
  if (firmware == "uefi") facts.type = FirmwareType::uefi;
  if (firmware == "bios") facts.type = FirmwareType::bios;
  // Tested after the firmware key has been applied, so secure boot is dropped for anything but
  // UEFI, whichever source named the type. For UEFI, "on" gives true and other non-empty text
  // gives false.
  if (facts.type != FirmwareType::uefi) facts.secureBoot.reset();
  else if (!secureBoot.empty()) facts.secureBoot = secureBoot == "on";
}

// The disk number is ignored: every disk asked about gets the same 64 GiB layout. Any non-empty
// style other than "mbr" produces GPT.
void overrideDiskLayout(int, DiskLayout& layout) {
  const std::string style = value("diskStyle");
  if (style.empty()) return;
  const std::uint64_t disk = std::uint64_t(64) << 30, espBytes = std::strtoull(value("espBytes").c_str(), nullptr, 10);
  layout = {};
  if (style == "mbr") {
    layout.style = PartitionStyle::mbr;
    // The single partition starts at 1 MiB and fills the rest of the disk.
    layout.partitions.push_back({1, 1 << 20, disk - (1 << 20), "", 0x07, true});
    return;
  }
  layout.style = PartitionStyle::gpt;
  std::uint64_t at = 1 << 20;
  int number = 1;
  // With espBytes=104857600, partition 1 starts at 1048576 and partition 2 at 105906176. Without
  // it, the data partition is number 1 and starts at 1048576.
  if (espBytes) {
    layout.partitions.push_back({number++, at, espBytes, "c12a7328-f81f-11d2-ba4b-00a0c93ec93b", 0, false});
    at += espBytes;
  }
  layout.partitions.push_back({number, at, disk - at, "ebd0a0a2-b9e5-4433-87c0-68b6b72699c7", 0, false});
}

// Drive C reads the key bitLockerC. An unknown word leaves the state alone.
void overrideBitLocker(char letter, BitLockerState& state) {
  const std::string v = value((std::string("bitLocker") + letter).c_str());
  if (v == "off") state = BitLockerState::off;
  else if (v == "on") state = BitLockerState::on;
  else if (v == "suspended") state = BitLockerState::suspended;
  else if (v == "converting") state = BitLockerState::converting;
  else if (v == "locked") state = BitLockerState::locked;
}

void overrideArchitecture(int& arch) {
  const std::string v = value("architecture");
  if (!v.empty()) arch = int(std::strtol(v.c_str(), nullptr, 10));
}

void overrideStorageNumbers(char letter, std::optional<StorageNumbers>& numbers) {
  const std::string v = value((std::string("volume") + letter).c_str());
  const std::size_t dot = v.find('.');
  if (dot == std::string::npos) return;
  // For "0.4" the first conversion stops at the dot and gives 0; the second starts after it and
  // gives 4.
  numbers = StorageNumbers{int(std::strtol(v.c_str(), nullptr, 10)), int(std::strtol(v.c_str() + dot + 1, nullptr, 10))};
}

}  // namespace starsail::test_machine
#endif
