/*
 * Drives a SpeedMeter with made-up time points, so the tests need no sleeping and do not depend on
 * machine speed. Each test adds byte counts at chosen milliseconds after start, then asks for the
 * rate at a later moment.
 */
#include "engine/core/speed_meter.h"

#include <gtest/gtest.h>

namespace starsail::engine {
namespace {

using std::chrono::milliseconds;

class SpeedMeterTest : public ::testing::Test {
 protected:
  SpeedMeter::Clock::time_point at(int ms) const { return start + milliseconds(ms); }
  SpeedMeter::Clock::time_point start = SpeedMeter::Clock::now();
  SpeedMeter meter;
  // The meter's time begins at the same start that at() counts from, so at(0) is its first moment.
  void SetUp() override { meter.restart(start); }
};

TEST_F(SpeedMeterTest, SteadyFlowReadsItsRate) {
  for (int ms = 0; ms < 8000; ms += 100) meter.add(100'000, at(ms));  // 1 MB/s
  EXPECT_NEAR(static_cast<double>(meter.bytesPerSecond(at(8000))), 1'000'000.0, 30'000.0);
}

TEST_F(SpeedMeterTest, EarlyOnTheRateIsOverTheTimeMeasured) {
  meter.add(500'000, at(100));
  meter.add(500'000, at(900));
  // 1,000,000 bytes in the first 1000 ms must read as 1 MB/s; dividing by a longer, still unfilled
  // window would give less.
  EXPECT_NEAR(static_cast<double>(meter.bytesPerSecond(at(1000))), 1'000'000.0, 1.0);
}

TEST_F(SpeedMeterTest, OnlyTheLastSecondsCount) {
  for (int ms = 0; ms < 4000; ms += 100) meter.add(400'000, at(ms));  // 4 MB/s
  for (int ms = 4000; ms < 10000; ms += 100) meter.add(10'000, at(ms));  // then 100 kB/s
  // The fast phase ended six seconds before the reading and must have left no trace.
  EXPECT_NEAR(static_cast<double>(meter.bytesPerSecond(at(10000))), 100'000.0, 5'000.0);
}

TEST_F(SpeedMeterTest, AStallDecaysToZero) {
  meter.add(4'000'000, at(500));
  EXPECT_GT(meter.bytesPerSecond(at(1000)), 0u);
  // The only bytes are 5.5 s old by now, so they must have dropped out entirely.
  EXPECT_EQ(meter.bytesPerSecond(at(6000)), 0u);
}

}  // namespace
}  // namespace starsail::engine
