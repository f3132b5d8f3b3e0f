#include "engine/core/speed_meter.h"

#include <algorithm>

namespace starsail::engine {

void SpeedMeter::restart(Clock::time_point now) {
  start_ = now;
  slots_.fill(Slot{});
}

void SpeedMeter::add(std::uint64_t bytes, Clock::time_point now) {
  const std::int64_t number = slotNumber(now);
  Slot& slot = slots_[static_cast<std::size_t>(number) % kSlots];
  if (slot.number != number) slot = Slot{number, 0};
  slot.bytes += bytes;
}

std::uint64_t SpeedMeter::bytesPerSecond(Clock::time_point now) const {
  const std::int64_t current = slotNumber(now);
  std::uint64_t bytes = 0;
  for (const Slot& slot : slots_) {
    if (slot.number > current - static_cast<std::int64_t>(kSlots) && slot.number <= current) bytes += slot.bytes;
  }
  // The window runs from the start of its oldest slot (or from the restart, early on) to now;
  // at least one slot long, so that the first bytes do not read as a burst.
  const Clock::time_point windowStart = start_ + (current - static_cast<std::int64_t>(kSlots) + 1) * kSlotLength;
  const auto measured = std::max<Clock::duration>(now - std::max(start_, windowStart), kSlotLength);
  const double seconds = std::chrono::duration<double>(measured).count();
  return static_cast<std::uint64_t>(static_cast<double>(bytes) / seconds);
}

}  // namespace starsail::engine
