/*
 * Collects letter, type and free space of each logical drive, then lets a choice that works on
 * those values alone pick the winner. Since that choice asks the machine nothing, it can be run on
 * made-up candidates.
 */
#include "envcheck/store_root.h"

#include "envcheck/disk_facts.h"
#include "platform/disks.h"
#include "platform/kit/ui_thread.h"

namespace starsail {

namespace {
inline constexpr int fixedDrive = 2;
}

std::optional<char> chooseStoreDrive(const std::vector<DriveCandidate>& drives, std::string_view systemDrive) {
  std::uint64_t best = 0;
  std::optional<char> chosen;
  for (const DriveCandidate& d : drives) {
    // Example: with system drive C: (80 GB free), fixed D: (50 GB) and removable E: (200 GB), D:
    // wins, because `best` grows only after all three tests pass.
    if (!d.freeBytes || *d.freeBytes <= best) continue;
    if (d.typeCode != fixedDrive) continue;
    if (!systemDrive.empty() && d.letter == systemDrive.front()) continue;
    best = *d.freeBytes;
    chosen = d.letter;
  }
  return chosen;
}

std::vector<std::string> listDriveLetters() {
  std::vector<std::string> letters;
  for (char letter : logicalDriveLetters()) letters.emplace_back(1, letter);
  return letters;
}

std::optional<std::string> chooseImageStoreRoot(std::string_view systemDrive) {
  std::vector<DriveCandidate> drives;
  for (const std::string& letter : listDriveLetters()) {
    drives.push_back({letter.front(), driveTypeOfDrive(letter), freeSpaceBytes(letter.front())});
    kit::pumpPendingInput();
  }
  const auto chosen = chooseStoreDrive(drives, systemDrive);
  if (!chosen) return std::nullopt;
  return std::string(1, *chosen) + ":\\";
}

}  // namespace starsail
