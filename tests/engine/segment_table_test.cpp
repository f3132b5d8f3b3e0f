#include "engine/core/segment_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace starsail::engine {
namespace {

constexpr std::uint64_t kMiB = 1 << 20;

// Writes `bytes` into the piece as a connection does: claim as they arrive, then commit.
void write(SegmentTable& table, std::size_t index, std::uint64_t bytes) {
  const std::uint64_t from = table.segment(index).next;
  ASSERT_EQ(table.claim(index, bytes), bytes);
  table.commit(index, from + bytes);
}

// Speeds unknown: pieces are halved, and only when each half has at least `minGain` bytes.
TakeOverRule alike(std::uint64_t minGain) { return TakeOverRule{minGain, nullptr, std::nullopt}; }

std::optional<std::size_t> take(SegmentTable& table, int owner, std::uint64_t minGain) {
  const auto given = table.assign(owner, alike(minGain));
  return given ? std::optional<std::size_t>(given->index) : std::nullopt;
}

TEST(SegmentTable, WithSpeedsUnknownLaterConnectionsHalveThePieceLeftLongest) {
  SegmentTable table = SegmentTable::whole(16 * kMiB);
  EXPECT_EQ(take(table, 0, kMiB), 0u);
  write(table, 0, 2 * kMiB);

  const auto second = table.assign(1, alike(kMiB));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->splitFrom, 0u);
  // Half of what is left of the first piece (2..16 MiB): it now ends at 9 MiB.
  EXPECT_EQ(table.segment(0), (Segment{0, 9 * kMiB, 2 * kMiB}));
  EXPECT_EQ(table.segment(second->index), (Segment{9 * kMiB, 16 * kMiB, 9 * kMiB}));

  write(table, 0, kMiB);  // the first has 6 MiB left, the second 7 MiB
  const auto third = take(table, 2, kMiB);
  ASSERT_TRUE(third);
  EXPECT_EQ(table.segment(second->index).end, 25 * kMiB / 2);
  EXPECT_EQ(table.segment(*third), (Segment{25 * kMiB / 2, 16 * kMiB, 25 * kMiB / 2}));
  EXPECT_EQ(table.segment(0).end, 9 * kMiB);
}

TEST(SegmentTable, PiecesBelowTwiceTheMinimumAreNotHalved) {
  SegmentTable table = SegmentTable::whole(3 * kMiB);
  ASSERT_TRUE(take(table, 0, kMiB));
  write(table, 0, kMiB + 1);  // 2 MiB - 1 left
  EXPECT_FALSE(table.assign(1, alike(kMiB)));
  EXPECT_TRUE(table.othersAtWork());
}

TEST(SegmentTable, ASplitNeverLandsInClaimedBytes) {
  SegmentTable table = SegmentTable::whole(8 * kMiB);
  ASSERT_TRUE(take(table, 0, kMiB));
  ASSERT_EQ(table.claim(0, 6 * kMiB), 6 * kMiB);  // received, not yet on disk
  const auto thief = take(table, 1, kMiB);
  ASSERT_TRUE(thief);
  EXPECT_EQ(table.segment(*thief).start, 7 * kMiB);  // half of the 2 MiB after the claim
  table.commit(0, 6 * kMiB);
  EXPECT_EQ(table.segment(0), (Segment{0, 7 * kMiB, 6 * kMiB}));
}

TEST(SegmentTable, AnOwnerClaimsNoFurtherThanTheSplitPoint) {
  SegmentTable table = SegmentTable::whole(4 * kMiB);
  ASSERT_TRUE(take(table, 0, kMiB));
  ASSERT_TRUE(take(table, 1, kMiB));  // takes 2..4 MiB
  EXPECT_EQ(table.claim(0, 3 * kMiB), 2 * kMiB);
  EXPECT_EQ(table.unclaimed(0), 0u);
  EXPECT_EQ(table.claim(0, 1), 0u);
}

// An idle connection takes over what a slow owner has left, whatever its size, so that both
// end together; an owner as fast as the taker keeps half, and a small piece stays whole.
struct TakeOverCase {
  const char* label;
  std::optional<double> ownerSpeed;
  std::optional<double> takerSpeed;
  double requestDelay;  // seconds
  std::uint64_t split;  // where the owner's piece ends after the taker came; 0: nothing taken
};

void PrintTo(const TakeOverCase& c, std::ostream* out) { *out << c.label; }

class SegmentTableTakeOver : public ::testing::TestWithParam<TakeOverCase> {};

TEST_P(SegmentTableTakeOver, SplitsWhereBothEndTogether) {
  const TakeOverCase& c = GetParam();
  SegmentTable table = SegmentTable::whole(3 * kMiB);  // 1 MiB left after the first 2
  ASSERT_TRUE(take(table, 7, kMiB));
  write(table, 0, 2 * kMiB);
  const TakeOverRule rule{kMiB, [&c](int owner) { return owner == 7 ? c.ownerSpeed : std::nullopt; }, c.takerSpeed,
                          c.requestDelay};
  const auto given = table.assign(1, rule);
  if (c.split == 0) {
    EXPECT_FALSE(given);
    EXPECT_EQ(table.segment(0).end, 3 * kMiB);
    return;
  }
  ASSERT_TRUE(given);
  EXPECT_EQ(given->splitFrom, 0u);
  EXPECT_EQ(table.segment(0).end, c.split);
  EXPECT_EQ(table.segment(given->index), (Segment{c.split, 3 * kMiB, c.split}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentTableTakeOver,
    ::testing::Values(TakeOverCase{"speeds_unknown", std::nullopt, std::nullopt, 0, 0},
                      TakeOverCase{"alike", 4e6, 4e6, 0, 0},
                      TakeOverCase{"owner_a_third_as_fast", 1e6, 3e6, 0, 2 * kMiB + kMiB / 4},
                      // The taker starts 0.1 s late: it takes 75 000 bytes less.
                      TakeOverCase{"owner_a_third_as_fast_taker_late", 1e6, 3e6, 0.1, 2 * kMiB + kMiB / 4 + 75000},
                      // Its answer would come when the owner is all but done.
                      TakeOverCase{"owner_a_third_as_fast_taker_too_late", 1e6, 3e6, 1.0, 0},
                      TakeOverCase{"owner_crawls", 1.0, 4e6, 0.5, 2 * kMiB},
                      TakeOverCase{"owner_stalled", 0.0, std::nullopt, 0.5, 2 * kMiB},
                      TakeOverCase{"owner_known_taker_not", 1.0, std::nullopt, 0, 0}),
    [](const ::testing::TestParamInfo<TakeOverCase>& row) { return std::string(row.param.label); });

// A new download's guesses, sent before the size was known, keep their pieces (the one across
// the end cut there, one beyond it none); the plan cuts only what nobody asked for.
TEST(SegmentTable, GuessesKeepTheirPiecesAndThePlanCutsOnlyWhatLiesBeyondThem) {
  SegmentTable table = SegmentTable::whole(62 * kMiB);
  for (int guess = 0; guess < 4; ++guess) {
    const auto piece = table.takeRange(guess, guess * 8 * kMiB, (guess + 1) * 8 * kMiB);
    ASSERT_TRUE(piece);
    EXPECT_EQ(table.segment(*piece), (Segment{guess * 8 * kMiB, (guess + 1) * 8 * kMiB, guess * 8 * kMiB}));
  }
  const auto acrossTheEnd = table.takeRange(4, 56 * kMiB, 64 * kMiB);
  ASSERT_TRUE(acrossTheEnd);
  EXPECT_EQ(table.segment(*acrossTheEnd), (Segment{56 * kMiB, 62 * kMiB, 56 * kMiB}));
  EXPECT_FALSE(table.takeRange(5, 64 * kMiB, 72 * kMiB)) << "beyond the end";
  EXPECT_FALSE(table.takeRange(6, 8 * kMiB, 16 * kMiB)) << "another's piece";
  ASSERT_EQ(table.claim(*table.pieceOf(0), 100), 100u);

  table.plan(4, kMiB, 16 * kMiB);
  for (int guess = 0; guess < 4; ++guess) {
    const auto piece = table.pieceOf(guess);
    ASSERT_TRUE(piece);
    EXPECT_EQ(table.segment(*piece).end - table.segment(*piece).start, 8 * kMiB) << "a guess was cut";
  }
  // The 24 MiB between the guesses, in four equal pieces taken from the lowest up.
  for (int connection = 10; connection < 14; ++connection) {
    const auto given = table.assign(connection, alike(kMiB));
    ASSERT_TRUE(given);
    EXPECT_FALSE(given->splitFrom);
    const std::uint64_t start = 32 * kMiB + (connection - 10) * 6 * kMiB;
    EXPECT_EQ(table.segment(given->index), (Segment{start, start + 6 * kMiB, start}));
  }
  EXPECT_FALSE(table.assign(20, alike(64 * kMiB))) << "nothing left but running pieces";
}

// With a ceiling on the piece size, a large file is cut into more pieces than connections, and
// the connections take them from the start upwards: the part done from the start grows as they
// finish, whatever the order in which pieces end.
TEST(SegmentTable, PiecesAboveTheCeilingAreCutAndTakenFromTheStartUpwards) {
  SegmentTable table = SegmentTable::whole(64 * kMiB);
  table.plan(4, kMiB, 8 * kMiB);
  const std::vector<Segment> pieces = table.segments();
  EXPECT_EQ(pieces.size(), 8u);
  for (const Segment& s : pieces) EXPECT_LE(s.end - s.start, 8 * kMiB);
  std::vector<std::size_t> taken;
  for (int connection = 0; connection < 8; ++connection) {
    const auto given = take(table, connection, kMiB);
    ASSERT_TRUE(given);
    EXPECT_EQ(table.segment(*given).start, connection * 8 * kMiB) << "not the lowest free piece";
    taken.push_back(*given);
  }

  // Pieces end out of order: the prefix reaches only as far as the first unfinished byte.
  EXPECT_EQ(table.donePrefix(), 0u);
  write(table, taken[1], 8 * kMiB);
  write(table, taken[0], 3 * kMiB);
  EXPECT_EQ(table.donePrefix(), 3 * kMiB);
  write(table, taken[0], 5 * kMiB);
  EXPECT_EQ(table.donePrefix(), 16 * kMiB);
  table.rewind(taken[1]);
  EXPECT_EQ(table.donePrefix(), 8 * kMiB);
}

// A resumed download: what is left is cut so that the connections get equal shares, each
// piece's part as large as the others', wherever the journal left its pieces.
struct PlanCase {
  const char* label;
  std::vector<Segment> journal;
  std::size_t pieces;
  std::vector<std::uint64_t> leftAfter;  // bytes left in each unfinished piece, largest first
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.label; }

class SegmentTablePlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SegmentTablePlan, SharesWhatIsLeftEvenly) {
  const PlanCase& c = GetParam();
  auto table = SegmentTable::restored(c.journal, c.journal.back().end);
  ASSERT_TRUE(table);
  const std::uint64_t doneBefore = table->doneBytes();
  table->plan(c.pieces, kMiB);
  std::vector<std::uint64_t> left;
  for (const Segment& s : table->segments()) {
    if (s.next < s.end) left.push_back(s.end - s.next);
  }
  std::sort(left.rbegin(), left.rend());
  EXPECT_EQ(left, c.leftAfter);
  EXPECT_EQ(table->doneBytes(), doneBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentTablePlan,
    ::testing::Values(
        // One piece was far behind: it is cut into as many parts as its share of what is left.
        PlanCase{"one_piece_behind",
                 {{0, 8 * kMiB, 7 * kMiB}, {8 * kMiB, 16 * kMiB, 8 * kMiB}},
                 9,
                 {kMiB, kMiB, kMiB, kMiB, kMiB, kMiB, kMiB, kMiB, kMiB}},
        PlanCase{"fewer_connections_than_halves",
                 {{0, 8 * kMiB, 7 * kMiB}, {8 * kMiB, 16 * kMiB, 8 * kMiB}},
                 3,
                 {4 * kMiB, 4 * kMiB, kMiB}},
        // More pieces left than connections: none is cut.
        PlanCase{"more_pieces_than_connections",
                 {{0, 4 * kMiB, 2 * kMiB}, {4 * kMiB, 8 * kMiB, 6 * kMiB}, {8 * kMiB, 12 * kMiB, 8 * kMiB}},
                 2,
                 {4 * kMiB, 2 * kMiB, 2 * kMiB}},
        // Never a part below the minimum: 3 MiB for 8 gives three.
        PlanCase{"minimum", {{0, 3 * kMiB, 0}}, 8, {kMiB, kMiB, kMiB}},
        PlanCase{"finished_pieces_take_no_share",
                 {{0, 4 * kMiB, 4 * kMiB}, {4 * kMiB, 10 * kMiB, 4 * kMiB}},
                 3,
                 {2 * kMiB, 2 * kMiB, 2 * kMiB}}),
    [](const ::testing::TestParamInfo<PlanCase>& row) { return std::string(row.param.label); });

// The split floor keeps pieces whole mid-download; in the tail (at most tailPieces pieces still
// being fetched) the smaller tail floor lets an idle connection help with the last of them.
TEST(SegmentTable, InTheTailASplitSmallerThanTheFloorIsMade) {
  for (const int running : {1, 2, 3}) {
    SegmentTable table = SegmentTable::whole(12 * kMiB);
    table.plan(3, kMiB);
    for (int owner = 0; owner < running; ++owner) ASSERT_TRUE(take(table, owner, kMiB));
    // The connections that had the other pieces are done with them.
    for (std::size_t i = 0; i < table.segments().size(); ++i) {
      const Segment s = table.segment(i);
      if (table.owner(i) == SegmentTable::kNoOwner) {
        ASSERT_TRUE(take(table, 9, kMiB));
        write(table, i, s.end - s.start);
        table.release(i);
      }
    }
    TakeOverRule rule = alike(64 * kMiB);  // far more than any piece: no split mid-download
    rule.tailMinGain = 256 * 1024;
    rule.tailPieces = 2;
    const auto given = table.assign(5, rule);
    EXPECT_EQ(given.has_value(), running <= 2) << running << " pieces running";
    if (given) {
      EXPECT_EQ(table.segment(given->index).end - table.segment(given->index).start, 2 * kMiB);
    }
  }
}

// A split cuts the owner's request short, and what the owner receives until the taker's answer
// comes (its speed times the request delay) is fetched for nothing: the split must save twice
// that, since on a shared line the owner speeds up as the others finish.
TEST(SegmentTable, ASplitMustSaveTwiceWhatTheOwnerHasOnItsWay) {
  // A split of 2 MiB saves 0.75 MB, of 3 MiB 1.27 MB, against 0.6 MB thrown away.
  for (const auto& [left, splits] : {std::pair{2 * kMiB, false}, std::pair{3 * kMiB, true}}) {
    SegmentTable table = SegmentTable::whole(left);
    ASSERT_TRUE(take(table, 0, kMiB));
    // Both at 2 MB/s, answers after 0.3 s: the owner has 600 000 bytes on its way.
    const TakeOverRule rule{64 * kMiB, [](int) { return std::optional<double>(2e6); }, 2e6, 0.3, 256 * 1024, 2};
    EXPECT_EQ(table.assign(1, rule).has_value(), splits) << left << " bytes left";
  }
}

// An owner that has received nothing at all is taken over whole; the empty piece it keeps must
// not reach the journal, which a resume would refuse (and start from nothing).
TEST(SegmentTable, APieceTakenOverWholeLeavesAJournalThatResumes) {
  SegmentTable table = SegmentTable::whole(4 * kMiB);
  ASSERT_TRUE(take(table, 0, kMiB));
  TakeOverRule rule = alike(kMiB);
  rule.ownerSpeed = [](int) { return std::optional<double>(0.0); };
  const auto given = table.assign(1, rule);
  ASSERT_TRUE(given);
  EXPECT_EQ(table.segment(given->index), (Segment{0, 4 * kMiB, 0}));
  const auto resumed = SegmentTable::restored(table.segments(), 4 * kMiB);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->segments(), (std::vector<Segment>{{0, 4 * kMiB, 0}}));
}

TEST(SegmentTable, AGivenUpPieceIsTakenWholeBeforeAnythingIsSplit) {
  SegmentTable table = SegmentTable::whole(8 * kMiB);
  ASSERT_TRUE(take(table, 0, kMiB));
  const auto second = take(table, 1, kMiB);
  ASSERT_TRUE(second);
  write(table, *second, kMiB);
  table.release(*second);
  EXPECT_EQ(take(table, 2, kMiB), second);
  EXPECT_EQ(table.segment(*second).next, 5 * kMiB);
}

TEST(SegmentTable, CompleteOnlyWhenEveryByteIsWritten) {
  SegmentTable table = SegmentTable::whole(3 * kMiB);
  ASSERT_TRUE(take(table, 0, kMiB));
  write(table, 0, 3 * kMiB - 1);
  EXPECT_FALSE(table.complete());
  EXPECT_EQ(table.doneBytes(), 3 * kMiB - 1);
  write(table, 0, 1);
  EXPECT_TRUE(table.complete());
  EXPECT_FALSE(table.othersAtWork());
}

TEST(SegmentTable, UnknownLengthIsNeverSplitAndEndsWhereTheBodyEnded) {
  SegmentTable table = SegmentTable::whole(SegmentTable::kUnknownEnd);
  ASSERT_TRUE(take(table, 0, 1));
  write(table, 0, 5000);
  EXPECT_FALSE(table.assign(1, TakeOverRule{1, [](int) { return 0.0; }, 1e6}));
  EXPECT_FALSE(table.complete());
  table.closeAtNext(0);
  EXPECT_TRUE(table.complete());
  EXPECT_EQ(table.doneBytes(), 5000u);
}

TEST(SegmentTable, RewindStartsThePieceOverAndClaimsAgain) {
  SegmentTable table = SegmentTable::whole(100);
  ASSERT_TRUE(take(table, 0, 1));
  write(table, 0, 60);
  EXPECT_EQ(table.claimedBytes(), 60u);
  table.rewind(0);
  EXPECT_EQ(table.doneBytes(), 0u);
  EXPECT_EQ(table.claimedBytes(), 0u);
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
