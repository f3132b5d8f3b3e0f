// The drive where downloaded images and backups are stored: the fixed drive other than the
// system drive with the most free space.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

struct DriveCandidate {
  char letter = 0;
  int typeCode = 0;                        // as driveTypeOfDrive gives it; 2 is fixed
  std::optional<std::uint64_t> freeBytes;  // nothing when it cannot be read
};

// The letter of the chosen drive among the candidates in Windows' order: a drive becomes the
// choice when it has more free space than the best so far (which starts at 0), is fixed, and
// its letter differs from the first character of the system drive text. Ties therefore go to
// the earlier drive, and a drive without free space or whose free space cannot be read is never
// chosen. The count is in bytes, 64 bits: drives above 2 TiB compare correctly.
std::optional<char> chooseStoreDrive(const std::vector<DriveCandidate>& drives, std::string_view systemDrive);

// The letters of the logical drives as texts, in Windows' order.
std::vector<std::string> listDriveLetters();

// Asks the machine about every drive and chooses; the root ("D:\") of the chosen drive, or
// nothing when no drive qualifies. Pending input is processed after each drive.
std::optional<std::string> chooseImageStoreRoot(std::string_view systemDrive);

}  // namespace starsail
