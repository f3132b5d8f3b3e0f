/*
 * Keeps an entry for each connection id and derives from it the speeds and delays used for sharing
 * out work. A request passes through requestStarted, transferStarted, received and transferEnded
 * in turn; the last speed and delay outlive it as estimates for the next one. Nothing is locked
 * here, so callers must serialise their calls, as DownloadConnection does under its run's mutex.
 */
#include "engine/core/connection_pace.h"

#include <algorithm>

namespace starsail::engine {

void ConnectionPace::requestStarted(int id, Clock::time_point now) { entries_[id].asked = now; }

void ConnectionPace::transferStarted(int id, Clock::time_point now) {
  Entry& e = entries_[id];
  e.meter.restart(now);
  e.since = now;
  if (e.asked) e.lastDelay = std::chrono::duration<double>(now - *e.asked).count();
  // Cleared once used, so that each request yields at most one delay.
  e.asked.reset();
}

void ConnectionPace::received(int id, std::uint64_t bytes, Clock::time_point now) {
  entries_[id].meter.add(bytes, now);
}

void ConnectionPace::transferEnded(int id, Clock::time_point now) {
  Entry& e = entries_[id];
  // Even a short transfer tells how fast this connection can be (at least this fast: the
  // meter spreads a burst over one slot at the least).
  const auto measured = static_cast<double>(e.meter.bytesPerSecond(now));
  // A transfer that measured nothing leaves the earlier speed standing.
  if (e.since && measured > 0) e.lastSpeed = measured;
  e.since.reset();
}

std::optional<double> ConnectionPace::speed(int id, Clock::time_point now) const {
  const auto found = entries_.find(id);
  if (found == entries_.end() || !found->second.since || now - *found->second.since < kSettle) return std::nullopt;
  return static_cast<double>(found->second.meter.bytesPerSecond(now));
}

std::optional<double> ConnectionPace::expectedSpeed(int id, Clock::time_point now) const {
  const auto found = entries_.find(id);
  if (found != entries_.end() && found->second.lastSpeed) return found->second.lastSpeed;
  std::optional<double> best;
  for (const auto& [other, e] : entries_) {
    // A settled transfer counts with its present speed; one still settling, or an idle connection,
    // counts with its last.
    const std::optional<double> seen = speed(other, now) ? speed(other, now) : e.lastSpeed;
    if (seen && (!best || *seen > *best)) best = seen;
  }
  return best;
}

double ConnectionPace::expectedRequestDelay(int id) const {
  const auto found = entries_.find(id);
  if (found != entries_.end() && found->second.lastDelay) return *found->second.lastDelay;
  double longest = 0;
  for (const auto& [other, e] : entries_) longest = std::max(longest, e.lastDelay.value_or(0));
  return longest;
}

// With speeds of 50 and 600, 50 * 10 is below 600 and the slow connection is returned; with 60 and
// 600 the two sides are equal and nobody is. On a tie for slowest the lower id wins, as the map is
// ordered.
std::optional<int> ConnectionPace::laggard(Clock::time_point now) const {
  std::optional<int> slowest;
  double slowestSpeed = 0;
  double fastest = 0;
  for (const auto& [id, e] : entries_) {
    const auto s = speed(id, now);
    if (!s) continue;
    fastest = std::max(fastest, *s);
    if (!slowest || *s < slowestSpeed) {
      slowest = id;
      slowestSpeed = *s;
    }
  }
  // Under a tenth of the fastest, the fastest is necessarily another connection.
  if (slowest && slowestSpeed * kLagFactor < fastest) return slowest;
  return std::nullopt;
}

}  // namespace starsail::engine
