// Where Ghost reads the image from. Ghost must never read it from the partition it overwrites,
// and the DOS side reads only fixed disks; such an image is first copied to the image store
// drive, which must be another fixed drive with room for it.
#pragma once
#include "handoff/step_result.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace starsail {

struct ImagePlacement {
  std::string copyTo;                     // empty: the image is used where it lies
  StepResult check;  // refused with the notice when the image cannot be used
};

// Decides for an image and the drive it is restored onto ("C:"). The image must exist and not
// be empty. forDosSide: the DOS hand-off reads the image, so an image on a drive that is not
// fixed is copied too, and so is one whose path code page 936 cannot hold, under a name it can;
// the live restore reads it where it is. Writes nothing.
ImagePlacement placeImage(const std::string& imagePath, const std::string& targetDrive,
                          const std::string& imageStoreRoot, bool forDosSide);

// The refusal when the image store drive ("D:") is the place for the copy but lacks the room.
std::string noRoomForImageCopy(std::uint64_t neededBytes, std::string_view drive, std::uint64_t freeBytes);

// Copies the image with the shell's progress copy and checks the copy's size; on success the
// caller's imagePath names the copy. Stopped when the copy failed (with the notice) or was
// cancelled by the user (no notice).
StepResult copyImage(std::string& imagePath, const std::string& destination);

}  // namespace starsail
