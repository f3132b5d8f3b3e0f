// The time a download still needs, told only once its speed is steady: a figure that jumps
// with every tick of a starting link is worse than none.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace starsail {

class RemainingTime {
 public:
  // One tick of a moving download: its size, the bytes it has, the speed the engine reports.
  // The text to show ("剩余时间：3:12"), or empty while the speed is not yet steady.
  std::string update(std::int64_t totalBytes, std::int64_t doneBytes, std::int32_t bytesPerSecond);
  // Nothing moves (paused, ended, a new start): the next figure waits for a steady speed again.
  void reset() { speeds_.clear(); }

 private:
  std::deque<std::int32_t> speeds_;  // the last ticks' speeds, newest last
};

}  // namespace starsail
