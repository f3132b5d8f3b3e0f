// Transfer speed averaged over the last few seconds: bytes are counted into short time slots of
// a ring, and the rate is what the slots inside the window hold, over the time they cover.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>

namespace starsail::engine {

class SpeedMeter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kSlots = 16;
  static constexpr Clock::duration kSlotLength = std::chrono::milliseconds(250);  // window: 4 s

  // Starts measuring at `now` with nothing counted.
  void restart(Clock::time_point now);
  void add(std::uint64_t bytes, Clock::time_point now);
  std::uint64_t bytesPerSecond(Clock::time_point now) const;

 private:
  struct Slot {
    std::int64_t number = -1;
    std::uint64_t bytes = 0;
  };
  std::int64_t slotNumber(Clock::time_point t) const { return (t - start_) / kSlotLength; }

  Clock::time_point start_{};
  std::array<Slot, kSlots> slots_{};
};

}  // namespace starsail::engine
