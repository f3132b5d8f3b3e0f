/*
 * Reads one image's entry from the raw bytes of an icon file and checks each range before the
 * bytes in it are read. The header is checked first, then the entry's place in the directory, then
 * the image range the entry gives. A failed check yields no entry, so a caller can cut the image
 * out of the same bytes by offset and size.
 */
#include "platform/kit/icon_directory.h"

namespace starsail::kit {

namespace {

constexpr std::size_t headerSize = 6;
constexpr std::size_t entrySize = 16;
constexpr unsigned iconType = 1;

unsigned byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
// Fields are little-endian and put together byte by byte, so neither alignment nor the machine's
// byte order matters.
unsigned word(std::string_view bytes, std::size_t at) { return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8; }
std::uint32_t dword(std::string_view bytes, std::size_t at) {
  return std::uint32_t(word(bytes, at)) | std::uint32_t(word(bytes, at + 2)) << 16;
}

int pixels(unsigned sizeByte) { return sizeByte == 0 ? 256 : int(sizeByte); }

}  // namespace

std::optional<IconDirectoryEntry> iconDirectoryEntry(std::string_view iconFile, int image) {
  if (image < 0 || iconFile.size() < headerSize) return std::nullopt;
  if (word(iconFile, 0) != 0 || word(iconFile, 2) != iconType || unsigned(image) >= word(iconFile, 4)) return std::nullopt;
  const std::size_t at = headerSize + entrySize * std::size_t(image);
  if (iconFile.size() < at + entrySize) return std::nullopt;
  IconDirectoryEntry entry;
  entry.width = pixels(byteAt(iconFile, at));
  entry.height = pixels(byteAt(iconFile, at + 1));
  entry.colourCount = int(byteAt(iconFile, at + 2));
  entry.planes = int(word(iconFile, at + 4));
  entry.bitCount = int(word(iconFile, at + 6));
  entry.imageSize = dword(iconFile, at + 8);
  entry.imageOffset = dword(iconFile, at + 12);
  // The offset is compared first so the subtraction cannot wrap below zero; adding offset and size
  // in 32 bits could overflow and pass.
  if (entry.imageSize == 0 || entry.imageOffset > iconFile.size() || entry.imageSize > iconFile.size() - entry.imageOffset)
    return std::nullopt;
  return entry;
}

}  // namespace starsail::kit
