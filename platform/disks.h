// Disks, volumes and drive letters of the machine.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace starsail {

// Where a volume lies, as the storage driver reports it: the physical disk counted from 0 and
// the partition counted from 1 (0 stands for the whole disk).
struct StorageNumbers {
  int deviceNumber = -1;
  int partitionNumber = -1;
};

// The storage numbers of the volume behind a drive letter; nothing when the volume cannot be
// opened (no such drive, no rights) or the driver does not answer (network drive, a volume
// that spans disks).
std::optional<StorageNumbers> storageNumbersOfVolume(char letter);

// Drive type codes of the drive letter: 0 unknown or no drive, 1 removable, 2 fixed,
// 3 network, 4 CD-ROM, 5 RAM disk.
int driveTypeCode(char letter);

// `count` bytes of physical disk `diskIndex` (\\.\PhysicalDrive<n>) from byte `offset`; nothing
// when the disk cannot be opened or the read fails or comes back short.
std::optional<std::string> readDiskBytes(int diskIndex, std::uint64_t offset, std::size_t count);

// Bytes free for the caller on the drive; nothing when it cannot be read.
std::optional<std::uint64_t> freeSpaceBytes(char letter);

// The bytes in use on the drive: its size less its free bytes, counted for every user (space a
// quota keeps from the caller is free all the same); nothing when it cannot be read.
std::optional<std::uint64_t> usedSpaceBytes(char letter);

// The letters of the logical drives, in the order Windows gives them (upper case).
std::vector<char> logicalDriveLetters();

}  // namespace starsail

namespace starsail {

// Gives a partition without a drive letter (Windows' disk number from 0, partition number
// from 1) a letter for this run: the highest letter nobody uses, defined for this logon session
// only, so nothing is written to a disk or to the registry. Nothing when no such partition is
// found or no letter is free.
std::optional<char> lendDriveLetter(int disk, int partition);

// Takes back a letter that lendDriveLetter gave; false when it was not lent here or cannot be
// taken back.
bool takeBackDriveLetter(char letter);

}  // namespace starsail
