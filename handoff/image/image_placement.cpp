#include "handoff/image/image_placement.h"

#include "envcheck/disk_facts.h"
#include "handoff/image/dos_path.h"
#include "handoff/notice.h"
#include "handoff/paths.h"
#include "platform/disks.h"
#include "platform/files.h"
#include "platform/shell_copy.h"

namespace starsail {
namespace {

bool numbersKnown(std::string drive) { return ghostPartitionRef(drive).find("-1") == std::string::npos; }

// The store root can take a copy of `size` bytes: a fixed drive other than the target, with room.
bool storeCanTake(const std::string& storeRoot, const std::string& targetDrive, std::uint64_t size) {
  if (storeRoot.size() < 2 || storeRoot[1] != ':' || isOnDrive(storeRoot, targetDrive)) return false;
  if (driveTypeOfDrive(storeRoot.substr(0, 1)) != 2) return false;
  const auto room = freeSpaceBytes(storeRoot.front());
  return room && *room >= size;
}

}  // namespace

ImagePlacement placeImage(const std::string& imagePath, const std::string& targetDrive,
                          const std::string& imageStoreRoot, bool forDosSide) {
  const auto size = fileSize(imagePath);
  if (!size || *size == 0 || imagePath.size() < 3 || imagePath[1] != ':') return {{}, StepResult::refused(notice::imageMissing, "image \"" + imagePath + "\"")};
  const bool onTarget = isOnDrive(imagePath, targetDrive);
  const bool onFixedDrive = driveTypeOfDrive(imagePath.substr(0, 1)) == 2;
  const bool readable = !forDosSide || dosCanRead(pathAfterDrive(imagePath));
  if (!onTarget && (onFixedDrive || !forDosSide) && readable) {
    if (!numbersKnown(imagePath.substr(0, 1)))
      return {{}, StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + imagePath.substr(0, 2))};
    return {};
  }
  const std::string title = forDosSide ? dosReadableName(fileTitleOf(imagePath)) : fileTitleOf(imagePath);
  if (title.empty() || !storeCanTake(imageStoreRoot, targetDrive, *size))
    return {{}, StepResult::refused(readable ? notice::noPlaceForImage : notice::imagePathNotForDos,
                                    "image \"" + imagePath + "\", image store \"" + imageStoreRoot + "\"")};
  if (!numbersKnown(imageStoreRoot.substr(0, 1)))
    return {{}, StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + imageStoreRoot.substr(0, 2))};
  const std::string folder = imageStoreRoot.back() == '\\' ? imageStoreRoot : imageStoreRoot + "\\";
  if (forDosSide && !dosCanRead(pathAfterDrive(folder)))
    return {{}, StepResult::refused(notice::imagePathNotForDos, "image store \"" + imageStoreRoot + "\"")};
  return {folder + title, StepResult::done()};
}

StepResult copyImage(std::string& imagePath, const std::string& destination) {
  const std::string what = "copy of \"" + imagePath + "\" to \"" + destination + "\"";
  if (!shellCopyWithProgress(imagePath, destination)) return StepResult::refused({}, what + " not made");
  const auto copied = fileSize(destination);
  if (!copied || copied != fileSize(imagePath))
    return StepResult::refused(notice::writeFailed, what + ": the copy's size differs");
  imagePath = destination;
  return StepResult::done(what + " made");
}

}  // namespace starsail
