/*
 * Imitates a slow or breaking link: allowance sizes the next piece, pace delays it. The mutex
 * guards the drop flag and the shared timeline, so responses on several threads can use one
 * object.
 */
#include "transfer_pacing.h"

#include <algorithm>
#include <thread>

namespace starsail::server {

TransferPacing::TransferPacing(std::uint64_t rateBytesPerSecond, std::optional<std::uint64_t> dropOnceAt)
    : rate_(rateBytesPerSecond), dropAt_(dropOnceAt) {}

std::size_t TransferPacing::allowance(std::uint64_t offset, std::size_t wanted) {
  // A twentieth of a second's worth, but at least 1024 bytes: at 100000 bytes per second a piece
  // is at most 5000.
  if (rate_ > 0) wanted = std::min<std::size_t>(wanted, std::max<std::uint64_t>(rate_ / 20, 1024));
  std::lock_guard lock(mutex_);
  if (!dropAt_ || dropped_ || *dropAt_ < offset || *dropAt_ >= offset + wanted) return wanted;
  if (*dropAt_ == offset) {
    dropped_ = true;
    return 0;
  }
  return static_cast<std::size_t>(*dropAt_ - offset);  // up to the drop; the next call drops
}

void TransferPacing::pace(std::size_t bytes) {
  if (rate_ == 0) return;
  std::chrono::steady_clock::time_point slot;
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // Each caller reserves its slot under the lock and sleeps outside it. At 1000 bytes per
    // second, 500 bytes push the next caller back half a second; max keeps idle time from being
    // saved up.
    slot = std::max(now, nextFree_);
    nextFree_ = slot + std::chrono::nanoseconds(bytes * 1'000'000'000ull / rate_);
  }
  std::this_thread::sleep_until(slot);
}

}  // namespace starsail::server
