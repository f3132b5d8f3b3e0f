// The timing of an animated picture's frames: which frame shows after some time, and how long
// until the next one. Delays as a GIF stores them can be 0 or tiny; like browsers, those frames
// show for a tenth of a second, so a broken file cannot spin the user-interface thread.
#pragma once
#include <cstddef>
#include <vector>

namespace starsail::kit {

inline constexpr int shortestFrameMs = 20;
inline constexpr int defaultFrameMs = 100;

class FrameClock {
 public:
  // Each frame's delay in milliseconds, in order; the animation loops.
  explicit FrameClock(std::vector<int> delaysMs);

  int frameCount() const { return int(delays_.size()); }
  // The frame (from 0) showing after elapsedMs since the first frame appeared.
  int frameAt(long long elapsedMs) const;
  // Milliseconds from elapsedMs until the frame after it appears; 0 for a still picture.
  int msUntilNext(long long elapsedMs) const;
  int delayOf(int frame) const { return delays_[std::size_t(frame)]; }

 private:
  std::vector<int> delays_;
  long long loopMs_ = 0;
};

}  // namespace starsail::kit
