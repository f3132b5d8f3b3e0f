#include "download/remaining_time.h"

#include <algorithm>
#include <numeric>

#include "download/download_formats.h"

namespace starsail {
namespace {

constexpr std::size_t steadyTicks = 4;  // two seconds of the page's timer
constexpr std::size_t averagedTicks = 10;

}  // namespace

std::string RemainingTime::update(std::int64_t totalBytes, std::int64_t doneBytes, std::int32_t bytesPerSecond) {
  if (bytesPerSecond <= 0 || totalBytes <= 0) {
    reset();
    return {};
  }
  speeds_.push_back(bytesPerSecond);
  if (speeds_.size() > averagedTicks) speeds_.pop_front();
  if (speeds_.size() < steadyTicks) return {};
  // Steady: the recent ticks stay within a factor of three of each other.
  const auto [slowest, fastest] = std::minmax_element(speeds_.end() - steadyTicks, speeds_.end());
  if (*fastest > 3LL * *slowest) return {};
  const double average = std::accumulate(speeds_.begin(), speeds_.end(), 0.0) / double(speeds_.size());
  const std::int64_t left = std::max<std::int64_t>(totalBytes - doneBytes, 0);
  return "剩余时间：" + durationText(std::int64_t(double(left) / average + 0.5));
}

}  // namespace starsail
