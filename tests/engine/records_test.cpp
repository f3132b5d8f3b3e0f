// The engine's reading and writing of the two records, checked against the program's own
// record classes: what one side writes, the other must read.
#include "engine/abi/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "download/task_info_record.h"
#include "download/task_param_record.h"
#include "engine/core/progress.h"

namespace starsail::engine {
namespace {

// Both sides share only the bytes behind `param.data()`, so a field moved or resized on one side
// shows up here as a wrong value.
TEST(Records, TheEngineReadsTheParametersTheProgramBuilds) {
  TaskParamRecord param;
  ASSERT_TRUE(param.build("http://h/\xE9\x95\x9C\xE5\x83\x8F.gho", "http://ref/", "a=1; b=2", "\xE9\x95\x9C.gho",
                          "D:\\\xE9\x95\x9C", false, true, false));
  const TaskRequest request = readTaskParamRecord(param.data());
  EXPECT_EQ(request.url, "http://h/\xE9\x95\x9C\xE5\x83\x8F.gho");
  EXPECT_EQ(request.referer, "http://ref/");
  EXPECT_EQ(request.cookies, "a=1; b=2");
  EXPECT_EQ(request.fileName, "\xE9\x95\x9C.gho");
  EXPECT_EQ(request.savePath, "D:\\\xE9\x95\x9C");
  EXPECT_TRUE(request.disableAutoRename);
  EXPECT_FALSE(request.resume);

  // The same record is built again with a URL alone. The flags must now come out the other way
  // round from above, which also shows that nothing of the first build lingers in them.
  ASSERT_TRUE(param.build("u"));
  const TaskRequest defaults = readTaskParamRecord(param.data());
  EXPECT_FALSE(defaults.disableAutoRename);
  EXPECT_TRUE(defaults.resume);
}

// The numbers differ from field to field where a mix-up is likely, such as 8 connections against 7
// transferring, so swapped fields are noticed.
TEST(Records, TheProgramReadsTheInfoTheEngineWrites) {
  TaskSnapshot snapshot;
  snapshot.state = XL_STAT_DOWNLOADING;
  snapshot.failCode = FailCode::noSpace;
  snapshot.fileName = "\xE9\x95\x9C (1).gho";
  // Both sizes need more than 32 bits: cut to 32, the total would read 5 and the done bytes 0.
  snapshot.progress.totalSize = 4294967296ull + 5;
  snapshot.progress.done = 4294967296ull;
  snapshot.progress.bytesPerSecond = 1'500'000;
  snapshot.progress.connections = 8;
  snapshot.progress.transferring = 7;
  snapshot.progress.confirmed = true;
  snapshot.progress.creatingFile = true;
  // Deliberately at odds with done/total, which is almost 1 here: the writer must pass on the
  // snapshot's fraction and not work out its own.
  snapshot.fraction = 0.4567f;

  TaskInfoRecord info;
  ASSERT_TRUE(info.build());
  // With a fresh record, a field the engine forgot might be zero by chance; after this fill it
  // would read 0xAA bytes.
  std::memset(info.data(), 0xAA, TaskInfoRecord::byteSize);  // whatever was there before
  writeTaskInfoRecord(snapshot, info.data());

  // The literal 3 pins the number the program sees, whatever the constant is called on the
  // engine's side.
  EXPECT_EQ(info.stat(), 3);
  EXPECT_EQ(info.fail_code(), XL_FAIL_NO_SPACE);
  EXPECT_EQ(info.szFilename(), "\xE9\x95\x9C (1).gho");
  EXPECT_EQ(info.nTotalSize(), 4294967301LL);
  EXPECT_EQ(info.nTotalDownload(), 4294967296LL);
  EXPECT_EQ(info.fPercent(), 0.4567f);
  EXPECT_EQ(info.nSrcTotal(), 8);
  EXPECT_EQ(info.nSrcUsing(), 7);
  EXPECT_EQ(info.nSpeed(), 1'500'000);
  EXPECT_TRUE(info.bIsOriginUsable());
  EXPECT_EQ(info.IsCreatingFile(), 1);
  // Everything the engine does not fill is zero: the whole record is overwritten.
  for (const char* field : {"szReserved0", "nReserved0", "nDonationP2P", "nSpeedP2P", "fHashPercent", "reserved"}) {
    // Compared as raw bytes against zeros of the same length, so the check needs neither the type
    // nor the width of the field.
    const auto bytes = info.block().getField(field);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(bytes.size(), 0)) << field;
  }
}

// 5,000,000,000 cut to 32 bits would be 705,032,704, a believable but wrong speed; the cap gives
// 2,147,483,647.
TEST(Records, ASpeedBeyondTheFieldIsCappedNotWrapped) {
  TaskSnapshot snapshot;
  snapshot.progress.bytesPerSecond = 5'000'000'000ull;
  TaskInfoRecord info;
  ASSERT_TRUE(info.build());
  writeTaskInfoRecord(snapshot, info.data());
  EXPECT_EQ(info.nSpeed(), std::numeric_limits<std::int32_t>::max());
}

// `total` is empty while the size is unknown. `complete` is given separately because having all
// the bytes does not yet make a task complete.
struct FractionCase {
  std::uint64_t done;
  std::optional<std::uint64_t> total;
  bool complete;
  float expected;
};

class FractionDone : public ::testing::TestWithParam<FractionCase> {};

// The exact comparison is intended: a tolerance would accept 1.0 where 0.99999994 is required.
TEST_P(FractionDone, ReachesOneOnlyWhenComplete) {
  const FractionCase& c = GetParam();
  EXPECT_EQ(fractionDone(c.done, c.total, c.complete), c.expected);
}

constexpr std::uint64_t k4GiB = 4294967296ull;
// 0.99999994 is the largest float below 1, and stays the ceiling even when done equals total,
// until `complete` is set. An unknown total gives 0 however much has arrived. An empty file that
// is complete gives 1, so 0/0 must never be worked out.
INSTANTIATE_TEST_SUITE_P(Cases, FractionDone,
                         ::testing::Values(FractionCase{0, k4GiB, false, 0.0f}, FractionCase{k4GiB / 2, k4GiB, false, 0.5f},
                                           // a float makes 1.0 of this; the program would start the reinstall
                                           FractionCase{k4GiB - 1, k4GiB, false, 0.99999994f},
                                           FractionCase{k4GiB, k4GiB, false, 0.99999994f},
                                           FractionCase{k4GiB, k4GiB, true, 1.0f},
                                           FractionCase{10, std::nullopt, false, 0.0f},
                                           FractionCase{0, 0, true, 1.0f}));

}  // namespace
}  // namespace starsail::engine
