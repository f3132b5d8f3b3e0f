// How fast each connection of a download fetches, for handing out work: an idle connection
// takes over most of what a slow one has left, and a connection far below the others' speed is
// dropped and tries again (often on a better route or server).
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/speed_meter.h"

namespace starsail::engine {

class ConnectionPace {
 public:
  using Clock = SpeedMeter::Clock;
  // A transfer's speed counts once it has run this long: a whole window of the meter.
  static constexpr Clock::duration kSettle = SpeedMeter::kSlotLength * SpeedMeter::kSlots;
  // "Far below": under this fraction of the fastest other transfer.
  static constexpr double kLagFactor = 10.0;

  void requestStarted(int id, Clock::time_point now);
  // The answer came: its body begins.
  void transferStarted(int id, Clock::time_point now);
  void received(int id, std::uint64_t bytes, Clock::time_point now);
  void transferEnded(int id, Clock::time_point now);

  // Bytes per second of the connection's current transfer; empty until it has settled.
  std::optional<double> speed(int id, Clock::time_point now) const;
  // What the connection may be expected to fetch at: its own last transfer's speed, else the
  // best speed any connection has shown; empty when nothing has been measured.
  std::optional<double> expectedSpeed(int id, Clock::time_point now) const;
  // How long a request of this connection takes to be answered: its own last one's delay, else
  // the longest any connection has seen; 0 before anything was measured.
  double expectedRequestDelay(int id) const;
  // A settled transfer going at under 1/kLagFactor of the fastest other settled transfer.
  std::optional<int> laggard(Clock::time_point now) const;

 private:
  struct Entry {
    SpeedMeter meter;
    std::optional<Clock::time_point> since;  // its current transfer began
    std::optional<double> lastSpeed;         // of its last transfer that received anything
    std::optional<Clock::time_point> asked;  // its current request was sent
    std::optional<double> lastDelay;         // seconds from its last request to the answer
  };
  std::map<int, Entry> entries_;
};

}  // namespace starsail::engine
