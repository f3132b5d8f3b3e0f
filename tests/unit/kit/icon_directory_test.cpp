// The directory of an icon file: where each image lies, and every way it can point outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kit/icon_directory.h"
#include "platform/payload.h"

namespace starsail::kit {
namespace {

// Low byte first, whatever the byte order of the machine running the test.
std::string le16(unsigned v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// The header is 6 bytes and an entry 16, so image data can start at 22 behind one entry and at 38
// behind two.
std::string header(unsigned type, unsigned count) { return le16(0) + le16(type) + le16(count); }
std::string entry(unsigned width, unsigned height, unsigned bitCount, std::uint32_t size, std::uint32_t offset) {
  // Width and height have one byte each, which cannot hold 256; a 0 stands for it. The planes
  // field is fixed at 1, which is why Expected has no member for it.
  return std::string{char(width), char(height), char(0), char(0)} + le16(1) + le16(bitCount) + le32(size) + le32(offset);
}

// Two images: 16×16 of 8 bytes at 38, and 256×256 (size bytes 0) of 4 bytes at 46.
const std::string twoImages =
    header(1, 2) + entry(16, 16, 32, 8, 38) + entry(0, 0, 8, 4, 46) + std::string(8, 'a') + std::string(4, 'b');

struct Expected {
  int width, height, bitCount;
  std::uint32_t size, offset;
};

struct DirectoryCase {
  const char* name;
  std::string file;
  int image;
  std::optional<Expected> expected;
};

// An image may end exactly at the end of the file, as the second one does at 46 + 4 = 50, but not
// a byte later: 22 + 5 = 27 is refused in a file of 26. In the wrapping row a 32-bit sum of
// 0xFFFFFFF0 and 0x20 would be 0x10, which looks inside the file, so the check must not rely on
// such a sum.
TEST(IconDirectory, EntriesAreReadOnlyWhereTheyAndTheirImagesLieInsideTheFile) {
  const DirectoryCase cases[] = {
      {"first image", twoImages, 0, Expected{16, 16, 32, 8, 38}},
      {"second image, size byte 0 is 256", twoImages, 1, Expected{256, 256, 8, 4, 46}},
      {"beyond the image count", twoImages, 2, std::nullopt},
      {"negative image number", twoImages, -1, std::nullopt},
      {"count says one, no entry follows", header(1, 1), 0, std::nullopt},
      {"a cursor file, not an icon", header(2, 1) + entry(16, 16, 32, 4, 22) + "cccc", 0, std::nullopt},
      {"image runs past the end", header(1, 1) + entry(16, 16, 32, 5, 22) + "dddd", 0, std::nullopt},
      {"image starts past the end", header(1, 1) + entry(16, 16, 32, 1, 27) + "eeee", 0, std::nullopt},
      {"offset plus size wraps around", header(1, 1) + entry(16, 16, 32, 0x20, 0xFFFFFFF0u) + "ffff", 0, std::nullopt},
      {"empty image", header(1, 1) + entry(16, 16, 32, 0, 22) + "gggg", 0, std::nullopt},
      {"truncated header", header(1, 1).substr(0, 5), 0, std::nullopt},
      {"no bytes", "", 0, std::nullopt},
  };
  for (const DirectoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = iconDirectoryEntry(c.file, c.image);
    // Once both sides agree on having a value, testing found alone also guards the reads of
    // c.expected below.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->width, c.expected->width);
    EXPECT_EQ(found->height, c.expected->height);
    EXPECT_EQ(found->planes, 1);
    EXPECT_EQ(found->bitCount, c.expected->bitCount);
    EXPECT_EQ(found->imageSize, c.expected->size);
    EXPECT_EQ(found->imageOffset, c.expected->offset);
  }
}

// The program icon holds 16, 32 and 48 pixel images of 32 bits, stored one after the other
// behind the directory and filling the file.
TEST(IconDirectory, TheProgramIconHoldsItsThreeSizesBackToBack) {
  const std::string_view icon = payload("starsail.ico");
  const int sides[] = {16, 32, 48};
  // The first image must start right behind the header and three entries, at byte 54.
  std::uint32_t next = 6 + 3 * 16;
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    const auto image = iconDirectoryEntry(icon, index);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, sides[index]);
    EXPECT_EQ(image->height, sides[index]);
    EXPECT_EQ(image->bitCount, 32);
    EXPECT_EQ(image->imageOffset, next);
    // Each image's end becomes the next one's required start, so a gap or an overlap fails.
    next = image->imageOffset + image->imageSize;
  }
  // The last end must be the file size, which rules out stray bytes behind the images.
  EXPECT_EQ(next, icon.size());
  EXPECT_FALSE(iconDirectoryEntry(icon, 3));
}

}  // namespace
}  // namespace starsail::kit
