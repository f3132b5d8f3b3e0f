// Where Ghost reads the image from. Ghost must never read it from the partition it overwrites,
// and the DOS side reads only fixed disks; such an image is first copied to the image store
// drive, which must be another fixed drive with room for it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

struct ImagePlacement {
  std::string copyTo;                     // empty: the image is used where it lies
  std::optional<std::string_view> refusal;  // the notice when the image cannot be used
};

// Decides for an image and the drive it is restored onto ("C:"). The image must exist and not
// be empty. offNonFixedDrive: also copy an image that lies on a drive that is not fixed (the
// DOS hand-off); the live restore reads it where it is. Writes nothing.
ImagePlacement placeImage(const std::string& imagePath, const std::string& targetDrive,
                          const std::string& imageStoreRoot, bool offNonFixedDrive);

// Copies the image with the shell's progress copy and checks the copy's size; on success the
// caller's imagePath names the copy. False when the copy failed or was cancelled.
bool copyImage(std::string& imagePath, const std::string& destination);

}  // namespace starsail
