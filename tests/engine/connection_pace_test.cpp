/*
 * Checks how ConnectionPace turns reported starts, bytes and ends of transfers into speeds,
 * expected delays and a laggard. The tests pass in made-up time points counted from t0, so nothing
 * sleeps and the results do not depend on the machine's speed. A transfer is announced with
 * transferStarted before bytes are reported for it.
 */
#include "engine/core/connection_pace.h"

#include <gtest/gtest.h>

namespace starsail::engine {
namespace {

using Clock = ConnectionPace::Clock;
using std::chrono::milliseconds;

// Feeds `bytesPerSecond` to a connection in 250 ms steps from `from` for `duration`.
void feed(ConnectionPace& pace, int id, double bytesPerSecond, Clock::time_point from, Clock::duration duration) {
  // A step carries a quarter of a second's bytes: 4e6 per second gives 1,000,000 per call. The
  // fraction is cut off, so a rate below 4 would feed nothing. The end of the duration is
  // excluded.
  for (auto t = from; t < from + duration; t += milliseconds(250)) {
    pace.received(id, static_cast<std::uint64_t>(bytesPerSecond / 4), t);
  }
}

TEST(ConnectionPace, ATransferHasASpeedOnlyOnceItHasSettled) {
  ConnectionPace pace;
  const Clock::time_point t0{};
  pace.transferStarted(1, t0);
  feed(pace, 1, 4e6, t0, ConnectionPace::kSettle);
  // One millisecond short of kSettle there is no speed yet; at exactly kSettle there is one.
  EXPECT_FALSE(pace.speed(1, t0 + ConnectionPace::kSettle - milliseconds(1)));
  const auto settled = pace.speed(1, t0 + ConnectionPace::kSettle);
  ASSERT_TRUE(settled);
  EXPECT_NEAR(*settled, 4e6, 4e6 * 0.1);
  pace.transferEnded(1, t0 + ConnectionPace::kSettle);
  EXPECT_FALSE(pace.speed(1, t0 + ConnectionPace::kSettle));
}

TEST(ConnectionPace, AnIdleConnectionIsExpectedToGoAsFastAsItsLastTransfer) {
  ConnectionPace pace;
  const Clock::time_point t0{};
  EXPECT_FALSE(pace.expectedSpeed(2, t0));
  pace.transferStarted(1, t0);
  pace.received(1, 1 << 20, t0 + milliseconds(100));
  pace.transferEnded(1, t0 + milliseconds(200));  // short, but it shows what the line can do
  ASSERT_TRUE(pace.expectedSpeed(1, t0 + milliseconds(300)));
  // 1 MiB within 200 ms is about 5.2 MB/s, so a bound of 1 MB/s leaves room for how the speed is
  // averaged.
  EXPECT_GT(*pace.expectedSpeed(1, t0 + milliseconds(300)), 1e6);
  // One that never fetched anything is expected to go as fast as the best seen.
  EXPECT_EQ(pace.expectedSpeed(2, t0 + milliseconds(300)), pace.expectedSpeed(1, t0 + milliseconds(300)));
}

TEST(ConnectionPace, ARequestTakesAsLongToAnswerAsTheLastOneDid) {
  ConnectionPace pace;
  const Clock::time_point t0{};
  EXPECT_EQ(pace.expectedRequestDelay(1), 0.0);
  pace.requestStarted(1, t0);
  pace.transferStarted(1, t0 + milliseconds(300));
  pace.requestStarted(2, t0);
  pace.transferStarted(2, t0 + milliseconds(100));
  EXPECT_DOUBLE_EQ(pace.expectedRequestDelay(2), 0.1);
  EXPECT_DOUBLE_EQ(pace.expectedRequestDelay(3), 0.3);  // none of its own: the longest seen
}

// Speeds are in bytes per second: slow goes to connection 1, fast to connection 2 and half of fast
// to connection 3. dropped says whether connection 1 must be named.
struct LagCase {
  const char* label;
  double slow;
  double fast;
  bool dropped;
};

void PrintTo(const LagCase& c, std::ostream* out) { *out << c.label; }

class ConnectionPaceLag : public ::testing::TestWithParam<LagCase> {};

TEST_P(ConnectionPaceLag, OnlyAConnectionFarBelowTheOthersIsALaggard) {
  const LagCase& c = GetParam();
  ConnectionPace pace;
  const Clock::time_point t0{};
  for (int id : {1, 2, 3}) pace.transferStarted(id, t0);
  feed(pace, 1, c.slow, t0, ConnectionPace::kSettle);
  feed(pace, 2, c.fast, t0, ConnectionPace::kSettle);
  feed(pace, 3, c.fast / 2, t0, ConnectionPace::kSettle);
  // In a_fifth, 1.6e6 stands against 8e6 and 4e6 and is kept; in alike, connection 3 at half speed
  // is kept too.
  const auto laggard = pace.laggard(t0 + ConnectionPace::kSettle);
  EXPECT_EQ(laggard.has_value(), c.dropped);
  if (laggard) {
    EXPECT_EQ(*laggard, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionPaceLag,
                         ::testing::Values(LagCase{"crawling", 4, 8e6, true}, LagCase{"a_twentieth", 4e5, 8e6, true},
                                           LagCase{"a_fifth", 1.6e6, 8e6, false}, LagCase{"alike", 8e6, 8e6, false}),
                         [](const ::testing::TestParamInfo<LagCase>& row) { return std::string(row.param.label); });

TEST(ConnectionPace, ATransferNotYetSettledIsNeverALaggard) {
  ConnectionPace pace;
  const Clock::time_point t0{};
  pace.transferStarted(1, t0);
  feed(pace, 1, 8e6, t0, ConnectionPace::kSettle);
  // Without any bytes, connection 2 would look the slowest if it were judged before it settled.
  pace.transferStarted(2, t0 + milliseconds(2000));  // just connected: nothing received yet
  EXPECT_FALSE(pace.laggard(t0 + ConnectionPace::kSettle));
}

}  // namespace
}  // namespace starsail::engine
