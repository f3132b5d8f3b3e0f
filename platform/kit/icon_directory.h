// The directory of an icon file (.ico): a 6-byte header (reserved, type 1, image count), then
// one 16-byte entry per image that says where the image's bytes lie in the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace starsail::kit {

struct IconDirectoryEntry {
  int width = 0;   // pixels; the byte 0 stands for 256
  int height = 0;
  int colourCount = 0;
  int planes = 0;
  int bitCount = 0;
  std::uint32_t imageSize = 0;
  std::uint32_t imageOffset = 0;
};

// The entry of an image, counted from 0; none when the bytes are no icon file, the file has no
// such image, or the image's bytes do not lie inside the file.
std::optional<IconDirectoryEntry> iconDirectoryEntry(std::string_view iconFile, int image);

}  // namespace starsail::kit
