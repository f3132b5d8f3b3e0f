/*
 * Keeps one set of figures under a mutex, so that connections can change them while a status query
 * copies them all in one consistent state. Received bytes feed only the speed meter; the done
 * count is set separately.
 */
#include "engine/core/progress.h"

#include <algorithm>

namespace starsail::engine {

void Progress::restart() {
  std::lock_guard lock(mutex_);
  // These two change by deltas, so they outlive the reset: from zero, a connection that later
  // reports -1 would take the count below zero.
  const int connections = figures_.connections;
  const int transferring = figures_.transferring;
  figures_ = ProgressView{};
  figures_.connections = connections;
  figures_.transferring = transferring;
  speed_.restart(SpeedMeter::Clock::now());
}

void Progress::setTotal(std::optional<std::uint64_t> total) {
  std::lock_guard lock(mutex_);
  figures_.totalSize = total;
}

void Progress::setDone(std::uint64_t done) {
  std::lock_guard lock(mutex_);
  figures_.done = done;
}

void Progress::addReceived(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  speed_.add(bytes, SpeedMeter::Clock::now());
}

void Progress::connectionAdded(int delta) {
  std::lock_guard lock(mutex_);
  figures_.connections += delta;
}

void Progress::transferringAdded(int delta) {
  std::lock_guard lock(mutex_);
  figures_.transferring += delta;
}

void Progress::setConfirmed(bool confirmed) {
  std::lock_guard lock(mutex_);
  figures_.confirmed = confirmed;
}

void Progress::setCreatingFile(bool creating) {
  std::lock_guard lock(mutex_);
  figures_.creatingFile = creating;
}

ProgressView Progress::view() const {
  std::lock_guard lock(mutex_);
  ProgressView view = figures_;
  // Worked out for the moment of the query and put only in the copy; the stored figure stays 0.
  view.bytesPerSecond = speed_.bytesPerSecond(SpeedMeter::Clock::now());
  return view;
}

}  // namespace starsail::engine

namespace starsail::engine {

float fractionDone(std::uint64_t done, std::optional<std::uint64_t> total, bool complete) {
  if (complete) return 1.0f;
  if (!total || *total == 0) return 0.0f;
  constexpr float kJustBelowOne = 0.99999994f;  // the largest float under 1
  const auto fraction = static_cast<float>(static_cast<double>(done) / static_cast<double>(*total));
  // 5 of 10 gives 0.5; 10 of 10 not yet marked complete gives the value just below 1.
  return std::min(fraction, kJustBelowOne);
}

}  // namespace starsail::engine
