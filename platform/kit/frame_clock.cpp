/*
 * Raises too short delays once, in the constructor, then answers each query by reducing the
 * elapsed time to one loop and walking the delays. Delays 0 and 50 become 100 and 50: at 260 ms,
 * 110 into the loop, frame 1 shows for 40 more.
 */
#include "platform/kit/frame_clock.h"

namespace starsail::kit {

FrameClock::FrameClock(std::vector<int> delaysMs) : delays_(std::move(delaysMs)) {
  for (int& delay : delays_) {
    if (delay < shortestFrameMs) delay = defaultFrameMs;
    loopMs_ += delay;
  }
}

int FrameClock::frameAt(long long elapsedMs) const {
  // An empty list has a loop length of 0, so it must return before the modulo.
  if (delays_.size() < 2 || elapsedMs < 0) return 0;
  long long into = elapsedMs % loopMs_;
  for (std::size_t frame = 0; frame < delays_.size(); ++frame) {
    if (into < delays_[frame]) return int(frame);
    into -= delays_[frame];
  }
  return 0;
}

int FrameClock::msUntilNext(long long elapsedMs) const {
  if (delays_.size() < 2) return 0;
  if (elapsedMs < 0) return int(-elapsedMs);
  long long into = elapsedMs % loopMs_;
  for (int delay : delays_) {
    if (into < delay) return int(delay - into);
    into -= delay;
  }
  return delays_.front();
}

}  // namespace starsail::kit
