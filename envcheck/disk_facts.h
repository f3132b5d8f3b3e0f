// Disk facts of drive letters and physical disks: where a drive lies in Ghost's numbering,
// what kind of drive it is, and whether a disk is partitioned in the GPT style.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// The Ghost disk number of the drive (Windows' disk number plus 1, so the first disk is 1), or
// -1 when the storage driver cannot tell. `drive` may be "C", "C:" or "C:\"; only its first
// character counts, and it is rewritten to the letter followed by ":".
int diskNumberOfDrive(std::string& drive);

// Windows' partition number of the drive (the first partition is 1), or -1. Rewrites `drive`
// like diskNumberOfDrive.
int partitionNumberOfDrive(std::string& drive);

// The drive type code of a drive letter: 0 none or unknown, 1 removable, 2 fixed, 3 network,
// 4 CD-ROM, 5 RAM disk.
int driveTypeOfDrive(std::string_view letter);

// 1 when physical disk `diskIndex` (from 0) carries a GPT header in its second 512-byte sector,
// 0 when it does not, -1 when the disk cannot be opened or read. The sector read is kept in
// appState().gptProbeSector.
int isGptDisk(int diskIndex);

// The Ghost partition reference of a drive, disk and partition number joined by ":" ("1:2");
// a number that cannot be found stands as -1. Rewrites `drive` like diskNumberOfDrive.
std::string ghostPartitionRef(std::string& drive);

}  // namespace starsail
