// How a download is cut up: every connection asks at once for the piece it would get of a
// large file, before any answer tells the size; the first answer keeps the guesses that lie
// within the file and cuts what lies beyond them into pieces for whoever comes free.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "tests/engine/support/engine_fixture.h"

namespace starsail::engine::testing {
namespace {

class DownloadPlan : public EngineFixture {
 protected:
  // Held transfers are not given up as stalled while the test looks at the requests.
  std::string settings() const override { return kTestSettings + "stall_timeout_seconds = 600\n"; }
};

using Range = std::pair<std::int64_t, std::int64_t>;

std::vector<Range> rangesOf(const FaultServer& server) {
  const auto starts = server.rangeStarts();
  const auto ends = server.rangeEnds();
  std::vector<Range> ranges;
  for (std::size_t i = 0; i < starts.size(); ++i) ranges.emplace_back(starts[i], ends[i]);
  return ranges;
}

TEST_F(DownloadPlan, EveryConnectionAsksForItsGuessBeforeAnyAnswerAndTheRestIsCutBehindThem) {
  const ServedFile file = servedFile(16 * kMiB, 3);
  // No answer before all four guesses came; then every transfer waits after its first byte.
  FaultServer server(file, Faults{.holdAfter = 1, .requestsBeforeAnswers = 4});
  const XL_TASK task = startDownload(server, "image.gho");
  waitUntil(*engine, task, [&server](const TaskInfo& info) { return server.requests() >= 4 || isFinal(info); });
  std::vector<Range> guesses = rangesOf(server);
  ASSERT_EQ(guesses.size(), 4u);
  std::sort(guesses.begin(), guesses.end());
  const std::vector<Range> expected = {{0, kMiB - 1}, {kMiB, 2 * kMiB - 1}, {2 * kMiB, 3 * kMiB - 1}, {3 * kMiB, 4 * kMiB - 1}};
  EXPECT_EQ(guesses, expected);

  server.release();
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  // The 12 MiB beyond the guesses went out in four equal pieces, one for each connection.
  std::set<std::int64_t> laterStarts;
  const std::vector<Range> all = rangesOf(server);
  for (std::size_t i = 4; i < all.size(); ++i) laterStarts.insert(all[i].first);
  for (const std::int64_t start : {4 * kMiB, 7 * kMiB, 10 * kMiB, 13 * kMiB}) EXPECT_TRUE(laterStarts.count(start)) << start;
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Range& r) { return r.first == 0; }), 1);
}

// Any guess's answer may come first: it fixes the file, and the opener's guess, answered last,
// keeps its piece.
TEST_F(DownloadPlan, AnotherGuessAnsweredBeforeTheOpenersFixesTheFile) {
  const ServedFile file = servedFile(8 * kMiB, 6);
  FaultServer server(file, Faults{.requestsBeforeAnswers = 4, .answeredLast = 0});
  const XL_TASK task = startDownload(server, "image.gho");
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  const std::vector<Range> all = rangesOf(server);
  EXPECT_EQ(std::count(all.begin(), all.end(), Range{0, kMiB - 1}), 1);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Range& r) { return r.first == 0; }), 1) << "started over";
}

// A file smaller than the guesses: those beyond its end come back empty, one is cut at the end,
// and nothing starts over.
TEST_F(DownloadPlan, GuessesBeyondASmallFilesEndComeBackEmpty) {
  const ServedFile file = servedFile(kMiB + kMiB / 2, 5);
  FaultServer server(file, Faults{.requestsBeforeAnswers = 4});
  const XL_TASK task = startDownload(server, "image.gho");
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  const std::vector<Range> all = rangesOf(server);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Range& r) { return r.first == 0; }), 1) << "started over";
  EXPECT_LE(server.bodyBytesReceived(), file.bytes.size() + all.size() * kInFlightPerRequest);
}

// A server without ranges whose every answer carries a new ETag (a script): the guesses answered
// after the opener's are not this file's answers, whatever they say; they must not start it over.
TEST_F(DownloadPlan, WithoutRangesAGuessAnsweredLateIsDroppedWhateverItsValidators) {
  const ServedFile file = servedFile(4 * kMiB, 7);
  FaultServer server(file, Faults{.ranges = false, .requestsBeforeAnswers = 4, .answeredLast = kMiB, .etagPerAnswer = true});
  const XL_TASK task = startDownload(server, "image.gho");
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  EXPECT_EQ(server.requests(), 4) << "started over";
}

TEST_F(DownloadPlan, WithoutRangesTheOtherConnectionsFetchNothing) {
  const ServedFile file = servedFile(8 * kMiB, 4);
  FaultServer server(file, Faults{.ranges = false, .requestsBeforeAnswers = 4});
  const XL_TASK task = startDownload(server, "image.gho");
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  EXPECT_EQ(server.requests(), 4) << "the guesses, and nothing after them";
  // The three guesses answered with the whole file were dropped at their head.
  EXPECT_LE(server.bodyBytesReceived(), 8 * kMiB + 3 * kInFlightPerRequest);
}

}  // namespace
}  // namespace starsail::engine::testing
