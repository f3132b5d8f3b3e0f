/*
 * Checks the record that carries a download's parameters to the engine by comparing its bytes with
 * images assembled here from fixed offsets. build() stores texts as zero-terminated UTF-16 and
 * flags as 32-bit values, and the first tests compare its whole output with and without optional
 * arguments. Two parameterised tests then take the text and flag accessors one field at a time,
 * covering overlong text, leftovers of older text and neighbouring fields. The rest cover building
 * twice and a record that has no block, either before build() or after release().
 */
#include "download/task_param_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace starsail {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The record's layout as the engine reads it, written out independently of the record code.
constexpr std::uint32_t taskUrlOffset = 4, refUrlOffset = 4172, cookiesOffset = 8340, filenameOffset = 16532, savePathOffset = 17572;
// The first four bytes, 17052 to 17571 and 18092 to 18355 lie outside the fields named here. The
// expected images hold zeros there, so build() has to clear them too.
constexpr std::uint32_t onlyOriginalOffset = 18356, reservedFiveOffset = 18360, disableAutoRenameOffset = 18364, resumeOffset = 18368;

// Stores each unit low byte first, so U+661F becomes 1F 66. It writes no terminating zero: the
// image must already be zero behind the text and have room for it.
void putWide(Bytes& image, std::uint32_t offset, std::u16string_view text) {
  for (char16_t unit : text) {
    image[offset++] = static_cast<std::uint8_t>(unit & 0xFF);
    image[offset++] = static_cast<std::uint8_t>(unit >> 8);
  }
}

// Shifting fixes the byte order whatever the host's is: 5 becomes 05 00 00 00.
void putU32(Bytes& image, std::uint32_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes imageOf(TaskParamRecord& record) {
  return Bytes(record.data(), record.data() + record.block().capacity());
}

TEST(TaskParamRecord, BuildWithEveryArgumentMatchesTheLayoutByteForByte) {
  TaskParamRecord record;
  // The last three arguments are IsOnlyOriginal, DisableAutoRename and IsResume. Resume is passed
  // as false because true is its default and would not show that the argument is used.
  ASSERT_TRUE(record.build("http://h/a.gho", "http://ref/", "k=v", "\xE6\x98\x9F.gho", "D:\\", true, true, false));
  ASSERT_EQ(record.block().usedSize(), TaskParamRecord::byteSize);
  ASSERT_EQ(record.block().capacity(), TaskParamRecord::byteSize);

  Bytes expected(TaskParamRecord::byteSize, 0);
  putWide(expected, taskUrlOffset, u"http://h/a.gho");
  putWide(expected, refUrlOffset, u"http://ref/");
  putWide(expected, cookiesOffset, u"k=v");
  putWide(expected, filenameOffset, u"\u661F.gho");
  putWide(expected, savePathOffset, u"D:\\");
  putU32(expected, onlyOriginalOffset, 1);
  // None of the arguments sets this field; build() must write the 5 itself, here and in the short
  // call below.
  putU32(expected, reservedFiveOffset, 5);
  putU32(expected, disableAutoRenameOffset, 1);
  putU32(expected, resumeOffset, 0);
  EXPECT_EQ(imageOf(record), expected);
}

TEST(TaskParamRecord, LeftOutArgumentsGiveEmptyTextsResumeOnAndOtherFlagsOff) {
  TaskParamRecord record;
  ASSERT_TRUE(record.build("http://h/a.gho"));
  Bytes expected(TaskParamRecord::byteSize, 0);
  putWide(expected, taskUrlOffset, u"http://h/a.gho");
  putU32(expected, reservedFiveOffset, 5);
  // Resume is the one flag that defaults to on. The other two are covered by the zeros the image
  // starts with.
  putU32(expected, resumeOffset, 1);
  EXPECT_EQ(imageOf(record), expected);
}

struct TextFieldCase {
  const char* field;
  std::uint32_t offset;
  // In bytes, so the field holds half as many UTF-16 units, the terminating zero included.
  std::uint32_t size;
  // Reader and writer are overloads of one name. The types of these two pointers pick the
  // overload, which is why a row can give the same &TaskParamRecord::szTaskUrl twice.
  std::string (TaskParamRecord::*read)() const;
  bool (TaskParamRecord::*write)(std::string_view);
};

void PrintTo(const TextFieldCase& c, std::ostream* out) { *out << c.field; }

class TaskParamTextField : public testing::TestWithParam<TextFieldCase> {};

TEST_P(TaskParamTextField, LongestTextKeepsItsTerminatingZeroInsideTheField) {
  const TextFieldCase& c = GetParam();
  TaskParamRecord record;
  // Leaves the texts empty, so the byte behind the field starts as zero and an 'x' spilling into
  // it would show.
  ASSERT_TRUE(record.build());
  const std::string tooLong(c.size, 'x');  // one character per byte: twice what fits
  // Text that is too long is cut to fit, not refused, so the write still returns true.
  ASSERT_TRUE((record.*c.write)(tooLong));

  // For szFilename, 520 bytes are 260 units. One is kept for the zero, so 259 characters stay: the
  // last at bytes 516 and 517, the zero at 518 and 519.
  const std::size_t kept = c.size / 2 - 1;
  EXPECT_EQ((record.*c.read)(), std::string(kept, 'x'));
  const Bytes image = imageOf(record);
  EXPECT_EQ(image[c.offset + 2 * kept], 0);
  EXPECT_EQ(image[c.offset + 2 * kept + 1], 0);
  EXPECT_EQ(image[c.offset + 2 * kept - 2], 'x');
  // Nothing spills into the next field.
  EXPECT_EQ(image[c.offset + c.size], 0);
}

TEST_P(TaskParamTextField, ShorterTextClearsTheRestOfTheField) {
  const TextFieldCase& c = GetParam();
  TaskParamRecord record;
  ASSERT_TRUE(record.build());
  ASSERT_TRUE((record.*c.write)("a long first value"));
  // One character, two bytes, over an earlier text of eighteen characters. A read that stops at
  // the zero would hide leftovers behind it, so the whole field is compared below.
  ASSERT_TRUE((record.*c.write)("\xE5\xB8\x86"));
  EXPECT_EQ((record.*c.read)(), "\xE5\xB8\x86");
  Bytes expectedField(c.size, 0);
  putWide(expectedField, 0, u"\u5E06");
  const Bytes image = imageOf(record);
  EXPECT_EQ(Bytes(image.begin() + c.offset, image.begin() + c.offset + c.size), expectedField);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TaskParamTextField,
    testing::Values(
        TextFieldCase{"szTaskUrl", taskUrlOffset, 4168, &TaskParamRecord::szTaskUrl, &TaskParamRecord::szTaskUrl},
        TextFieldCase{"szRefUrl", refUrlOffset, 4168, &TaskParamRecord::szRefUrl, &TaskParamRecord::szRefUrl},
        TextFieldCase{"szCookies", cookiesOffset, 8192, &TaskParamRecord::szCookies, &TaskParamRecord::szCookies},
        TextFieldCase{"szFilename", filenameOffset, 520, &TaskParamRecord::szFilename, &TaskParamRecord::szFilename},
        TextFieldCase{"szSavePath", savePathOffset, 520, &TaskParamRecord::szSavePath, &TaskParamRecord::szSavePath}),
    [](const testing::TestParamInfo<TextFieldCase>& row) { return std::string(row.param.field); });

struct FlagFieldCase {
  const char* field;
  std::uint32_t offset;
  bool (TaskParamRecord::*read)() const;
  bool (TaskParamRecord::*write)(bool);
};

void PrintTo(const FlagFieldCase& c, std::ostream* out) { *out << c.field; }

class TaskParamFlagField : public testing::TestWithParam<FlagFieldCase> {};

TEST_P(TaskParamFlagField, WritesAThirtyTwoBitBooleanAtItsOffset) {
  const FlagFieldCase& c = GetParam();
  TaskParamRecord record;
  // With the three flags off, turning one on changes a single byte of the image, and a write at a
  // neighbour's offset fails the comparison.
  ASSERT_TRUE(record.build("u", "", "", "", "", false, false, false));
  Bytes expected = imageOf(record);

  ASSERT_TRUE((record.*c.write)(true));
  putU32(expected, c.offset, 1);
  EXPECT_EQ(imageOf(record), expected);
  EXPECT_TRUE((record.*c.read)());

  // Switching off must bring the bytes back to zero, not just make the reader return false.
  ASSERT_TRUE((record.*c.write)(false));
  putU32(expected, c.offset, 0);
  EXPECT_EQ(imageOf(record), expected);
  EXPECT_FALSE((record.*c.read)());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TaskParamFlagField,
    testing::Values(FlagFieldCase{"IsOnlyOriginal", onlyOriginalOffset, &TaskParamRecord::IsOnlyOriginal,
                                  &TaskParamRecord::IsOnlyOriginal},
                    FlagFieldCase{"DisableAutoRename", disableAutoRenameOffset, &TaskParamRecord::DisableAutoRename,
                                  &TaskParamRecord::DisableAutoRename},
                    FlagFieldCase{"IsResume", resumeOffset, &TaskParamRecord::IsResume, &TaskParamRecord::IsResume}),
    [](const testing::TestParamInfo<FlagFieldCase>& row) { return std::string(row.param.field); });

TEST(TaskParamRecord, AccessorsReadWhatBuildWrote) {
  TaskParamRecord record;
  // Different values for the first two flags show that they are not swapped, and resume is left to
  // its default. The six escaped bytes in the URL are two characters.
  ASSERT_TRUE(record.build("http://h/\xE9\x95\x9C\xE5\x83\x8F.gho", "", "c=1", "a b.gho", "/srv/img", false, true));
  EXPECT_EQ(record.szTaskUrl(), "http://h/\xE9\x95\x9C\xE5\x83\x8F.gho");
  EXPECT_EQ(record.szRefUrl(), "");
  EXPECT_EQ(record.szCookies(), "c=1");
  EXPECT_EQ(record.szFilename(), "a b.gho");
  EXPECT_EQ(record.szSavePath(), "/srv/img");
  EXPECT_FALSE(record.IsOnlyOriginal());
  EXPECT_TRUE(record.DisableAutoRename());
  EXPECT_TRUE(record.IsResume());
}

TEST(TaskParamRecord, BuildingAgainForgetsThePreviousDownload) {
  TaskParamRecord record;
  // Fills every argument with something the second build must remove. The 2000 characters fit the
  // URL field and reach far beyond the new URL, so text left behind it breaks the comparison.
  ASSERT_TRUE(record.build(std::string(2000, 'u'), "r", "c", "old.gho", "C:\\", true, true, false));
  ASSERT_TRUE(record.build("http://new/"));
  // A second build must replace the fields, not append another record behind the first.
  EXPECT_EQ(record.block().usedSize(), TaskParamRecord::byteSize);
  Bytes expected(TaskParamRecord::byteSize, 0);
  putWide(expected, taskUrlOffset, u"http://new/");
  putU32(expected, reservedFiveOffset, 5);
  putU32(expected, resumeOffset, 1);
  EXPECT_EQ(imageOf(record), expected);
}

TEST(TaskParamRecord, WithoutABlockAccessorsReadNothingAndWriteNothing) {
  TaskParamRecord record;
  EXPECT_EQ(record.data(), nullptr);
  EXPECT_FALSE(record.szTaskUrl("x"));
  EXPECT_FALSE(record.IsResume(true));
  EXPECT_EQ(record.szTaskUrl(), "");
  EXPECT_FALSE(record.IsResume());

  ASSERT_TRUE(record.build("x"));
  // Brings the record back to the state before build(): data() is null again and writes return
  // false.
  record.release();
  EXPECT_EQ(record.data(), nullptr);
  EXPECT_FALSE(record.szFilename("y"));
}

}  // namespace
}  // namespace starsail
