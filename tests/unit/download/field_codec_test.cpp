/*
 * Checks the conversion between program values and the raw bytes of a record's fields: text as
 * UTF-16 in a field of fixed size, and numbers in little-endian order. A table drives the text
 * conversion both ways, and separate tests cover bytes the encoder would not write.
 */
#include "download/named_field_block_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace starsail::field_codec {
namespace {

// The field size counts bytes, two for each UTF-16 unit. The text read back differs from the input
// where it was cut or malformed.
struct WideCase {
  const char* label;
  std::string utf8;
  std::uint32_t fieldSize;
  Bytes expected;
  std::string readBack;
};

// GoogleTest finds this by its name and prints the label for a failed case instead of the raw
// structure.
void PrintTo(const WideCase& c, std::ostream* out) { *out << c.label; }

class WideTextField : public testing::TestWithParam<WideCase> {};

TEST_P(WideTextField, EncodesZeroTerminatedUtf16InsideTheField) {
  const WideCase& c = GetParam();
  EXPECT_EQ(wideTextField(c.utf8, c.fieldSize), c.expected);
  // Decoding starts from the expected bytes, not from the encoder's result, so an error in one
  // direction cannot hide one in the other.
  EXPECT_EQ(textOfWideField(c.expected), c.readBack);
}

// One unit is always kept for the final zero: 8 bytes hold four units, so abcd is cut to abc. A
// surrogate pair goes in whole or not at all: after the letter a, a 6-byte field has room for one
// more unit beside the zero, so the pair is left out. Each byte of a broken sequence becomes its
// own replacement character.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideTextField,
    testing::Values(
        WideCase{"empty", "", 6, {0, 0, 0, 0, 0, 0}, ""},
        WideCase{"ascii padded", "ab", 8, {'a', 0, 'b', 0, 0, 0, 0, 0}, "ab"},
        WideCase{"cut to leave the zero", "abcd", 8, {'a', 0, 'b', 0, 'c', 0, 0, 0}, "abc"},
        WideCase{"chinese", "\xE6\x98\x9F\xE5\xB8\x86", 6, {0x1F, 0x66, 0x06, 0x5E, 0, 0}, "\xE6\x98\x9F\xE5\xB8\x86"},
        WideCase{"surrogate pair fits", "\xF0\x9F\x98\x80", 6, {0x3D, 0xD8, 0x00, 0xDE, 0, 0}, "\xF0\x9F\x98\x80"},
        WideCase{"pair never split", "a\xF0\x9F\x98\x80", 6, {'a', 0, 0, 0, 0, 0}, "a"},
        WideCase{"malformed byte", "a\xFFz", 8, {'a', 0, 0xFD, 0xFF, 'z', 0, 0, 0}, "a\xEF\xBF\xBDz"},
        WideCase{"overlong form", "\xC0\xAF", 6, {0xFD, 0xFF, 0xFD, 0xFF, 0, 0}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        WideCase{"truncated sequence", "\xE6\x98", 6, {0xFD, 0xFF, 0xFD, 0xFF, 0, 0}, "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const testing::TestParamInfo<WideCase>& row) {
      std::string name = row.param.label;
      // GoogleTest allows no blanks in a test's name, so they become underscores; the labels must
      // stay distinct after that.
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

// Whatever follows the first zero is ignored, and a field filled to its end is read up to its
// size.
TEST(TextOfWideField, StopsAtFirstZeroAndReadsAFullFieldWithoutOne) {
  EXPECT_EQ(textOfWideField(Bytes{'o', 0, 'k', 0, 0, 0, 'x', 0}), "ok");
  EXPECT_EQ(textOfWideField(Bytes{'f', 0, 'u', 0, 'l', 0, 'l', 0}), "full");
}

TEST(TextOfWideField, UnpairedSurrogatesBecomeReplacementCharacters) {
  // The literal is split because the letter a would otherwise be read as another hex digit of the
  // escape before it.
  EXPECT_EQ(textOfWideField(Bytes{0x3D, 0xD8, 'a', 0}), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(textOfWideField(Bytes{0x00, 0xDE, 0, 0}), "\xEF\xBF\xBD");
}

// 4294967296 is 2 to the power of 32, so its only set byte is the fifth, and 1.0f has the bit
// pattern 3F800000, stored from its lowest byte up.
TEST(LittleEndian, NumbersRoundTripThroughTheirBytes) {
  EXPECT_EQ(littleEndianBytes<std::int32_t>(-2), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(littleEndianBytes<std::int64_t>(4294967296LL), (Bytes{0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(littleEndianBytes<float>(1.0f), (Bytes{0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(littleEndianBytes<std::uint8_t>(1), (Bytes{1}));

  EXPECT_EQ(fromLittleEndian<std::int32_t>(Bytes{0xFE, 0xFF, 0xFF, 0xFF}), -2);
  EXPECT_EQ(fromLittleEndian<std::int64_t>(Bytes{0, 0, 0, 0, 1, 0, 0, 0}), 4294967296LL);
  EXPECT_EQ(fromLittleEndian<float>(littleEndianBytes(0.4567f)), 0.4567f);
}

// A length that does not match the type gives 0 instead of a number built from part of the bytes.
TEST(LittleEndian, BytesOfTheWrongLengthReadAsZero) {
  EXPECT_EQ(fromLittleEndian<std::int32_t>(Bytes{}), 0);
  EXPECT_EQ(fromLittleEndian<std::int32_t>(Bytes{1, 2, 3}), 0);
}

}  // namespace
}  // namespace starsail::field_codec
