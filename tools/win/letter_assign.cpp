/*
 * Picks the volumes without a letter, pairs each with a free letter and defines that letter as a
 * DOS device name, printing the outcome. assignTemporaryLetters plans from one look at the volumes
 * and the letters in use. defineLetter therefore checks its letter again just before defining it,
 * and reads it back afterwards. A failure on one volume does not stop the others, but it turns the
 * result into 1.
 */
#include "tools/win/letter_assign.h"

#include <windows.h>

#include "tools/probe/anchor_safe_text.h"
#include "tools/probe/size_text.h"
#include "tools/win/console_text.h"
#include "tools/win/volume_scan.h"

namespace starsail::tools {
namespace {

std::wstring driveName(wchar_t letter) { return {letter, L':'}; }

// Letters in use, including ones defined for this session that GetLogicalDrives may not show.
std::uint32_t lettersInUse() {
  std::uint32_t used = GetLogicalDrives();
  for (int bit = 0; bit < 26; ++bit) {
    if (!dosDeviceTarget(driveName(static_cast<wchar_t>(L'A' + bit))).empty()) used |= 1u << bit;
  }
  return used;
}

// Disks are counted from 0 in the location and from 1 in the text, while the partition number
// stays as it is: disk 0, partition 2 reads "1.2". A volume without a location is named by its
// device path.
std::wstring describe(const VolumeFacts& volume) {
  std::wstring where = volume.location ? std::to_wstring(volume.location->disk + 1) + L"." +
                                             std::to_wstring(volume.location->partition)
                                       : volume.devicePath;
  return where + L" (" + sizeText(volume.totalBytes) + L") " + anchorSafeText(volume.fileSystem) + L" l:[" +
         anchorSafeText(volume.label) + L"]";
}

bool defineLetter(wchar_t letter, const std::wstring& devicePath) {
  // DefineDosDeviceW would lay a new target over an existing one and hide it, so a letter that has
  // come into use since the plan is refused.
  if (devicePath.empty() || !dosDeviceTarget(driveName(letter)).empty()) return false;
  // The path is already an NT device path; without the raw flag Windows would convert it as if it
  // were a DOS path, and the letter would name something else.
  if (!DefineDosDeviceW(DDD_RAW_TARGET_PATH, driveName(letter).c_str(), devicePath.c_str())) return false;
  if (dosDeviceTarget(driveName(letter)) == devicePath) return true;
  // Not the device we meant: take back exactly the definition made here.
  DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, driveName(letter).c_str(),
                   devicePath.c_str());
  return false;
}

}  // namespace

int assignTemporaryLetters(const PartitionFilter& filter) {
  std::vector<VolumeFacts> volumes = scanVolumes();
  std::vector<std::size_t> chosen = letterlessVolumes(volumes, filter);
  if (chosen.empty()) {
    printLine(L"No partition without a drive letter: nothing to do.");
    return 0;
  }

  std::vector<wchar_t> letters = freeLettersFromEnd(lettersInUse(), chosen.size());
  int result = 0;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const VolumeFacts& volume = volumes[chosen[i]];
    // Volume i is paired with letters[i], and there may be fewer letters than volumes. A letter
    // that could not be defined is not passed on to the next volume.
    if (i >= letters.size()) {
      printLine(L"No free drive letter left for " + describe(volume));
      result = 1;
    } else if (defineLetter(letters[i], volume.devicePath)) {
      printLine(driveName(letters[i]) + L" -> " + describe(volume) + L", until the next restart");
    } else {
      printLine(L"Could not give " + driveName(letters[i]) + L" to " + describe(volume));
      result = 1;
    }
  }
  return result;
}

int runShowCommand(const ShowCommand& command, std::wstring_view usage) {
  switch (command.action) {
    case ShowAction::AssignLetters:
      silenceDriveErrors();
      return assignTemporaryLetters(command.filter);
    case ShowAction::PrintUsage:
      printText(usage);
      return 0;
    case ShowAction::UsageError:
      break;
  }
  printText(usage);
  return 2;
}

}  // namespace starsail::tools
