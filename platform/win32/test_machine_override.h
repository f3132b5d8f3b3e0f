// What a test build is told about the machine instead of what Windows says: Wine has no
// firmware, no partition table and no BitLocker, so the scenarios of the modern route describe
// a machine in the section [testMachine] of StarSail.ini beside the program:
//   firmware=uefi|bios  secureBoot=on|off  diskStyle=gpt|mbr  espBytes=N (the machine has one
//   disk; GPT: an EFI system partition of N bytes as its partition 1, the rest after it)
//   bitLockerC=off|on|suspended|converting|locked (any letter)  architecture=N
//   volumeE=0.4 (the volume behind a letter is partition 4 of disk 0, as a recovery partition
//   that reagentc names by those numbers)
// Keys left out keep Windows' answer. Built only into test builds (STARSAIL_TEST_MACHINE): in
// a release each routine below does nothing.
#pragma once
#include <optional>

#include "platform/disks.h"
#include "platform/machine_facts.h"

namespace starsail::test_machine {

#ifdef STARSAIL_TEST_MACHINE
void overrideFirmware(FirmwareFacts& facts);
void overrideDiskLayout(int diskNumber, DiskLayout& layout);
void overrideBitLocker(char letter, BitLockerState& state);
void overrideArchitecture(int& arch);
void overrideStorageNumbers(char letter, std::optional<StorageNumbers>& numbers);
#else
inline void overrideFirmware(FirmwareFacts&) {}
inline void overrideDiskLayout(int, DiskLayout&) {}
inline void overrideBitLocker(char, BitLockerState&) {}
inline void overrideArchitecture(int&) {}
inline void overrideStorageNumbers(char, std::optional<StorageNumbers>&) {}
#endif

}  // namespace starsail::test_machine
