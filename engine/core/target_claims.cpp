/*
 * Keeps a map from each held target to the call that stops its holder, and makes a newcomer stop
 * the holder and wait for the entry to go.
 */
#include "engine/core/target_claims.h"

namespace starsail::engine {

bool TargetClaims::acquire(const std::filesystem::path& target, std::function<void()> stopHolder,
                           const std::function<bool()>& givingUp) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (givingUp()) return false;
    const auto held = holders_.find(target);
    if (held == holders_.end()) {
      holders_.emplace(target, std::move(stopHolder));
      return true;
    }
    // Copied, because the holder may erase its entry once the lock is dropped.
    const std::function<void()> askToStop = held->second;
    lock.unlock();  // the holder's stop takes its own lock, which may be waiting for ours
    askToStop();
    lock.lock();
    // Waking grants nothing: the loop looks again, as another waiter may have been quicker.
    changed_.wait(lock, [&] { return givingUp() || !holders_.contains(target); });
  }
}

void TargetClaims::release(const std::filesystem::path& target) {
  std::lock_guard lock(mutex_);
  holders_.erase(target);
  changed_.notify_all();
}

void TargetClaims::wake() {
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

}  // namespace starsail::engine
