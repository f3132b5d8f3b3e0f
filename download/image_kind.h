// Which route an image takes, by its file name: a Ghost image (.gho and anything else the
// catalogue has always carried) goes through the DOS hand-off, a WIM or ESD image through the
// modern route.
#pragma once
#include <string_view>

namespace starsail {

enum class ImageKind { ghost, modern };

// Modern when the name ends in ".wim" or ".esd" (letter case ignored).
ImageKind imageKindOf(std::string_view fileName);

}  // namespace starsail
