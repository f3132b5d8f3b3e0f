#include "engine/core/segment_table.h"

#include <gtest/gtest.h>

namespace starsail::engine {
namespace {

constexpr std::uint64_t kMiB = 1 << 20;

// Writes `bytes` into the piece as a connection does: reserve, then commit.
void write(SegmentTable& table, std::size_t index, std::uint64_t bytes) {
  ASSERT_EQ(table.reserve(index, bytes), bytes);
  table.commit(index);
}

TEST(SegmentTable, FirstConnectionTakesTheWholeFileAndLaterOnesHalveTheLargestPiece) {
  SegmentTable table = SegmentTable::whole(16 * kMiB);
  EXPECT_EQ(table.assign(0, kMiB), 0u);
  write(table, 0, 2 * kMiB);

  const auto second = table.assign(1, kMiB);
  ASSERT_TRUE(second);
  // Half of what is left of the first piece (2..16 MiB): it now ends at 9 MiB.
  EXPECT_EQ(table.segment(0), (Segment{0, 9 * kMiB, 2 * kMiB}));
  EXPECT_EQ(table.segment(*second), (Segment{9 * kMiB, 16 * kMiB, 9 * kMiB}));

  write(table, 0, kMiB);  // the first has 6 MiB left, the second 7 MiB
  const auto third = table.assign(2, kMiB);
  ASSERT_TRUE(third);
  EXPECT_EQ(table.segment(*second).end, 25 * kMiB / 2);
  EXPECT_EQ(table.segment(*third), (Segment{25 * kMiB / 2, 16 * kMiB, 25 * kMiB / 2}));
  EXPECT_EQ(table.segment(0).end, 9 * kMiB);
}

TEST(SegmentTable, PiecesBelowTwiceTheMinimumAreNotSplit) {
  SegmentTable table = SegmentTable::whole(3 * kMiB);
  ASSERT_TRUE(table.assign(0, kMiB));
  write(table, 0, kMiB + 1);  // 2 MiB - 1 left
  EXPECT_FALSE(table.assign(1, kMiB));
}

TEST(SegmentTable, ASplitNeverLandsInBytesBeingWritten) {
  SegmentTable table = SegmentTable::whole(8 * kMiB);
  ASSERT_TRUE(table.assign(0, kMiB));
  ASSERT_EQ(table.reserve(0, 6 * kMiB), 6 * kMiB);  // on its way to the disk, not committed
  const auto thief = table.assign(1, kMiB);
  ASSERT_TRUE(thief);
  EXPECT_EQ(table.segment(*thief).start, 7 * kMiB);  // half of the 2 MiB after the reservation
  table.commit(0);
  EXPECT_EQ(table.segment(0), (Segment{0, 7 * kMiB, 6 * kMiB}));
}

TEST(SegmentTable, AnOwnerStopsAtTheSplitPoint) {
  SegmentTable table = SegmentTable::whole(4 * kMiB);
  ASSERT_TRUE(table.assign(0, kMiB));
  ASSERT_TRUE(table.assign(1, kMiB));  // takes 2..4 MiB
  EXPECT_EQ(table.reserve(0, 3 * kMiB), 2 * kMiB);
}

TEST(SegmentTable, AGivenUpPieceIsTakenWholeBeforeAnythingIsSplit) {
  SegmentTable table = SegmentTable::whole(8 * kMiB);
  ASSERT_TRUE(table.assign(0, kMiB));
  const auto second = table.assign(1, kMiB);
  ASSERT_TRUE(second);
  write(table, *second, kMiB);
  table.release(*second);
  EXPECT_EQ(table.assign(2, kMiB), second);
  EXPECT_EQ(table.segment(*second).next, 5 * kMiB);
}

TEST(SegmentTable, CompleteOnlyWhenEveryByteIsWritten) {
  SegmentTable table = SegmentTable::whole(3 * kMiB);
  ASSERT_TRUE(table.assign(0, kMiB));
  write(table, 0, 3 * kMiB - 1);
  EXPECT_FALSE(table.complete());
  EXPECT_EQ(table.doneBytes(), 3 * kMiB - 1);
  write(table, 0, 1);
  EXPECT_TRUE(table.complete());
}

TEST(SegmentTable, UnknownLengthIsNeverSplitAndEndsWhereTheBodyEnded) {
  SegmentTable table = SegmentTable::whole(SegmentTable::kUnknownEnd);
  ASSERT_TRUE(table.assign(0, 1));
  write(table, 0, 5000);
  EXPECT_FALSE(table.assign(1, 1));
  EXPECT_FALSE(table.complete());
  table.closeAtNext(0);
  EXPECT_TRUE(table.complete());
  EXPECT_EQ(table.doneBytes(), 5000u);
}

TEST(SegmentTable, RewindStartsThePieceOver) {
  SegmentTable table = SegmentTable::whole(100);
  ASSERT_TRUE(table.assign(0, 1));
  write(table, 0, 60);
  table.rewind(0);
  EXPECT_EQ(table.doneBytes(), 0u);
}

struct RestoreCase {
  const char* label;
  std::vector<Segment> segments;
  std::uint64_t size;
  bool valid;
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.label; }

class SegmentTableRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(SegmentTableRestore, AcceptsOnlyPiecesThatTileTheFile) {
  const RestoreCase& c = GetParam();
  const auto table = SegmentTable::restored(c.segments, c.size);
  EXPECT_EQ(table.has_value(), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentTableRestore,
    ::testing::Values(RestoreCase{"tiles_in_any_order", {{50, 100, 70}, {0, 50, 50}}, 100, true},
                      RestoreCase{"gap", {{0, 40, 40}, {50, 100, 50}}, 100, false},
                      RestoreCase{"overlap", {{0, 60, 60}, {50, 100, 50}}, 100, false},
                      RestoreCase{"short_of_the_size", {{0, 90, 10}}, 100, false},
                      RestoreCase{"next_outside", {{0, 100, 101}}, 100, false},
                      RestoreCase{"empty_piece", {{0, 0, 0}, {0, 100, 0}}, 100, false},
                      RestoreCase{"nothing", {}, 100, false}),
    [](const ::testing::TestParamInfo<RestoreCase>& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace starsail::engine
