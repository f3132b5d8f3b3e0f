/*
 * Decides where the image must lie for a restore and copies it when it has to move. placeImage
 * only checks and answers: an empty result means the image is used where it is, while a path is
 * the destination for copyImage, which then points the caller's image path at the copy.
 */
#include "handoff/image/image_placement.h"

#include <optional>

#include "envcheck/disk_facts.h"
#include "handoff/image/dos_path.h"
#include "handoff/notice.h"
#include "handoff/paths.h"
#include "platform/disks.h"
#include "platform/files.h"
#include "platform/shell_copy.h"
#include "util/size_text.h"

namespace starsail {
namespace {

bool numbersKnown(std::string drive) { return ghostPartitionRef(drive).find("-1") == std::string::npos; }

// The room on the store root when it may take a copy: a fixed drive other than the target.
std::optional<std::uint64_t> storeRoom(const std::string& storeRoot, const std::string& targetDrive) {
  // The size is tested first so that the character at index 1 exists.
  if (storeRoot.size() < 2 || storeRoot[1] != ':' || isOnDrive(storeRoot, targetDrive)) return std::nullopt;
  if (driveTypeOfDrive(storeRoot.substr(0, 1)) != 2) return std::nullopt;
  return freeSpaceBytes(storeRoot.front());
}

}  // namespace

std::string noRoomForImageCopy(std::uint64_t neededBytes, std::string_view drive, std::uint64_t freeBytes) {
  const std::string d(drive);
  return "映像文件需要先复制到其它本地磁盘，需要" + sizeText(neededBytes) + "，但" + d + "盘只有" + sizeText(freeBytes) +
         "可用，请清理" + d + "盘，或将映像文件放到要还原的分区以外的本地磁盘后重试！";
}

ImagePlacement placeImage(const std::string& imagePath, const std::string& targetDrive,
                          const std::string& imageStoreRoot, bool forDosSide) {
  const auto size = fileSize(imagePath);
  // An empty file counts as missing, and the path needs a letter, a colon and at least one more
  // character.
  if (!size || *size == 0 || imagePath.size() < 3 || imagePath[1] != ':') return {{}, StepResult::refused(notice::imageMissing, "image \"" + imagePath + "\"")};
  const bool onTarget = isOnDrive(imagePath, targetDrive);
  const bool onFixedDrive = driveTypeOfDrive(imagePath.substr(0, 1)) == 2;
  const bool readable = !forDosSide || dosCanRead(pathAfterDrive(imagePath));
  // The image stays in place when it is off the target and, for the DOS side, on a fixed drive
  // under a path that code page 936 holds. A live restore accepts other drive types too.
  if (!onTarget && (onFixedDrive || !forDosSide) && readable) {
    if (!numbersKnown(imagePath.substr(0, 1)))
      return {{}, StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + imagePath.substr(0, 2))};
    return {};
  }
  const std::string title = forDosSide ? dosReadableName(fileTitleOf(imagePath)) : fileTitleOf(imagePath);
  const auto room = storeRoom(imageStoreRoot, targetDrive);
  // Room equal to the image size is enough.
  if (title.empty() || !room || *room < *size) {
    const std::string where = "image \"" + imagePath + "\", image store \"" + imageStoreRoot + "\"";
    // An unreadable path is reported ahead of the room, since it alone already forces a copy.
    if (!readable) return {{}, StepResult::refused(notice::imagePathNotForDos, where)};
    if (!title.empty() && room)
      return {{}, StepResult::refused(noRoomForImageCopy(*size, imageStoreRoot.substr(0, 2), *room),
                                      where + ": " + std::to_string(*size) + " bytes needed, " +
                                          std::to_string(*room) + " free")};
    return {{}, StepResult::refused(notice::noPlaceForImage, where)};
  }
  if (!numbersKnown(imageStoreRoot.substr(0, 1)))
    return {{}, StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + imageStoreRoot.substr(0, 2))};
  const std::string folder = imageStoreRoot.back() == '\\' ? imageStoreRoot : imageStoreRoot + "\\";
  // The title was made readable above, so only the folder can still fail here.
  if (forDosSide && !dosCanRead(pathAfterDrive(folder)))
    return {{}, StepResult::refused(notice::imagePathNotForDos, "image store \"" + imageStoreRoot + "\"")};
  return {folder + title, StepResult::done()};
}

StepResult copyImage(std::string& imagePath, const std::string& destination) {
  // Built before imagePath is overwritten, so the messages name the source.
  const std::string what = "copy of \"" + imagePath + "\" to \"" + destination + "\"";
  if (!shellCopyWithProgress(imagePath, destination)) return StepResult::refused({}, what + " not made");
  const auto copied = fileSize(destination);
  // Only sizes are compared, not contents; a source whose size cannot be read is refused too.
  if (!copied || copied != fileSize(imagePath))
    return StepResult::refused(notice::writeFailed, what + ": the copy's size differs");
  imagePath = destination;
  return StepResult::done(what + " made");
}

}  // namespace starsail
