/*
 * Pins down the byte layout of the record that carries a task's status: build() must give a block
 * of 1429 bytes, and the accessors must write and read their fields at fixed offsets. One table,
 * infoFields(), drives two parameterised tests. The first writes through an accessor and compares
 * the whole image; the second plants bytes by hand and reads them back, so a wrong offset shared
 * by reader and writer still shows. Separate tests cover the fields at odd offsets and a record
 * that was not built.
 */
#include "download/task_info_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace starsail {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the full capacity rather than the used part, so a stray write anywhere in the block shows
// in a comparison. The record must be built first, as data() is null until then.
Bytes imageOf(TaskInfoRecord& record) { return Bytes(record.data(), record.data() + record.block().capacity()); }

// The type argument fixes the width and must match the field's: littleEndian<std::int32_t>(4)
// gives 04 00 00 00.
template <class T>
Bytes littleEndian(T value) {
  Bytes out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));  // the test hosts are little-endian, as the engine's
  return out;
}

TEST(TaskInfoRecord, BuildGivesPackedRecordWithStatTwoAndZerosElsewhere) {
  TaskInfoRecord record;
  ASSERT_TRUE(record.build());
  EXPECT_EQ(record.block().usedSize(), 1429u);
  EXPECT_EQ(record.block().capacity(), 1429u);
  Bytes expected(1429, 0);
  // Stat is 32 bits wide at offset 0, so its 2 is this one byte; build() must leave the other 1428
  // bytes zero.
  expected[0] = 2;
  EXPECT_EQ(imageOf(record), expected);
  EXPECT_EQ(record.stat(), 2);
}

// One row per field: where it sits, a value for it, and how the accessors write and read it.
struct InfoFieldCase {
  // Also becomes the end of the test's name, so it must be unique and usable in a gtest name.
  const char* field;
  std::uint32_t offset;
  // May be shorter than the field: the szFilename row gives six bytes and relies on zeros behind
  // them.
  Bytes bytes;                                      // the value as the engine writes it
  std::function<bool(TaskInfoRecord&)> write;       // the accessor given that value
  std::function<bool(const TaskInfoRecord&)> read;  // the accessor returns that value
};

std::vector<InfoFieldCase> infoFields() {
  using R = TaskInfoRecord;
  // The file name is UTF-8 outside and UTF-16 inside: E6 98 9F is U+661F, stored as 1F 66.
  // nTotalSize uses 4294967296, which is 2^32 and would read as 0 if cut to 32 bits.
  return {
      {"stat", 0, littleEndian<std::int32_t>(4), [](R& r) { return r.stat(4); }, [](const R& r) { return r.stat() == 4; }},
      {"fail_code", 4, littleEndian<std::int32_t>(-7), [](R& r) { return r.fail_code(-7); },
       [](const R& r) { return r.fail_code() == -7; }},
      {"szFilename", 8, {0x1F, 0x66, '.', 0, 'g', 0}, [](R& r) { return r.szFilename("\xE6\x98\x9F.g"); },
       [](const R& r) { return r.szFilename() == "\xE6\x98\x9F.g"; }},
      {"nTotalSize", 1048, littleEndian<std::int64_t>(4294967296LL), [](R& r) { return r.nTotalSize(4294967296LL); },
       [](const R& r) { return r.nTotalSize() == 4294967296LL; }},
      {"nTotalDownload", 1056, littleEndian<std::int64_t>(0x0102030405LL),
       [](R& r) { return r.nTotalDownload(0x0102030405LL); }, [](const R& r) { return r.nTotalDownload() == 0x0102030405LL; }},
      {"fPercent", 1064, littleEndian(0.4567f), [](R& r) { return r.fPercent(0.4567f); },
       [](const R& r) { return r.fPercent() == 0.4567f; }},
      {"nSrcTotal", 1072, littleEndian<std::int32_t>(8), [](R& r) { return r.nSrcTotal(8); },
       [](const R& r) { return r.nSrcTotal() == 8; }},
      {"nSrcUsing", 1076, littleEndian<std::int32_t>(3), [](R& r) { return r.nSrcUsing(3); },
       [](const R& r) { return r.nSrcUsing() == 3; }},
      {"nDonationP2P", 1104, littleEndian<std::int64_t>(11), [](R& r) { return r.nDonationP2P(11); },
       [](const R& r) { return r.nDonationP2P() == 11; }},
      {"nDonationOrgin", 1120, littleEndian<std::int64_t>(12), [](R& r) { return r.nDonationOrgin(12); },
       [](const R& r) { return r.nDonationOrgin() == 12; }},
      {"nDonationP2S", 1128, littleEndian<std::int64_t>(13), [](R& r) { return r.nDonationP2S(13); },
       [](const R& r) { return r.nDonationP2S() == 13; }},
      {"nSpeed", 1152, littleEndian<std::int32_t>(1500000), [](R& r) { return r.nSpeed(1500000); },
       [](const R& r) { return r.nSpeed() == 1500000; }},
      {"nSpeedP2S", 1156, littleEndian<std::int32_t>(21), [](R& r) { return r.nSpeedP2S(21); },
       [](const R& r) { return r.nSpeedP2S() == 21; }},
      {"nSpeedP2P", 1160, littleEndian<std::int32_t>(22), [](R& r) { return r.nSpeedP2P(22); },
       [](const R& r) { return r.nSpeedP2P() == 22; }},
      {"bIsOriginUsable", 1164, {1}, [](R& r) { return r.bIsOriginUsable(true); },
       [](const R& r) { return r.bIsOriginUsable(); }},
      {"IsCreatingFile", 1169, littleEndian<std::int32_t>(1), [](R& r) { return r.IsCreatingFile(1); },
       [](const R& r) { return r.IsCreatingFile() == 1; }},
  };
}

// gtest finds this by argument-dependent lookup and prints the field's name for a failing row
// instead of raw bytes.
void PrintTo(const InfoFieldCase& c, std::ostream* out) { *out << c.field; }

class TaskInfoField : public testing::TestWithParam<InfoFieldCase> {};

TEST_P(TaskInfoField, AccessorWritesExactlyTheFieldsBytes) {
  const InfoFieldCase& c = GetParam();
  TaskInfoRecord record;
  ASSERT_TRUE(record.build());
  // Starts from the built image, so stat's initial 2 and the zeros around the field must survive
  // the write.
  Bytes expected = imageOf(record);
  std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + c.offset);

  ASSERT_TRUE(c.write(record));
  EXPECT_EQ(imageOf(record), expected);
}

TEST_P(TaskInfoField, AccessorReadsWhatTheEngineWroteAtTheOffset) {
  const InfoFieldCase& c = GetParam();
  TaskInfoRecord record;
  ASSERT_TRUE(record.build());
  // Goes past the accessors, so the reader's offset and width are tested without help from the
  // writer.
  std::memcpy(record.data() + c.offset, c.bytes.data(), c.bytes.size());
  EXPECT_TRUE(c.read(record));
}

INSTANTIATE_TEST_SUITE_P(Fields, TaskInfoField, testing::ValuesIn(infoFields()),
                         [](const testing::TestParamInfo<InfoFieldCase>& row) { return std::string(row.param.field); });

TEST(TaskInfoRecord, FieldsAfterTheOneByteFlagSitAtOddOffsets) {
  // fHashPercent has no accessor: an engine write to it, at 1,165, must not disturb its
  // neighbours, and the 256 reserved bytes end the record at 1,429.
  TaskInfoRecord record;
  ASSERT_TRUE(record.build());
  // The float takes bytes 1165 to 1168, which puts IsCreatingFile at 1169 and the reserved bytes
  // at 1173.
  const Bytes hash = littleEndian(0.25f);
  std::memcpy(record.data() + 1165, hash.data(), hash.size());
  record.data()[1164] = 1;
  std::memset(record.data() + 1173, 0x5A, 256);
  EXPECT_TRUE(record.bIsOriginUsable());
  EXPECT_EQ(record.IsCreatingFile(), 0);
  // nSpeedP2P ends at 1163, just before the flag, so it would show a write that landed too low.
  EXPECT_EQ(record.nSpeedP2P(), 0);
  EXPECT_EQ(record.block().getField("fHashPercent"), hash);
  EXPECT_EQ(record.block().getField("reserved"), Bytes(256, 0x5A));
}

TEST(TaskInfoRecord, WithoutABlockEveryAccessorReadsZero) {
  TaskInfoRecord record;
  EXPECT_EQ(record.data(), nullptr);
  EXPECT_EQ(record.stat(), 0);
  EXPECT_EQ(record.nTotalSize(), 0);
  EXPECT_EQ(record.fPercent(), 0.0f);
  EXPECT_EQ(record.szFilename(), "");
  // A write has nowhere to go without a block and must say so by returning false.
  EXPECT_FALSE(record.stat(4));
}

}  // namespace
}  // namespace starsail
