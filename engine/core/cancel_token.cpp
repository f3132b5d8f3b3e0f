/*
 * Guards a flag that is never reset, and the list of wakers, with one mutex. Wakers run while it
 * is held, so they must not call back into the same token.
 */
#include "engine/core/cancel_token.h"

namespace starsail::engine {

void CancelToken::cancel() {
  std::lock_guard lock(mutex_);
  if (cancelled_) return;
  cancelled_ = true;
  for (auto& wake : wakers_) wake();
  changed_.notify_all();
}

bool CancelToken::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool CancelToken::waitFor(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, duration, [this] { return cancelled_; });
}

CancelToken::Waker::Waker(CancelToken& token, std::function<void()> wake) : token_(token) {
  std::lock_guard lock(token_.mutex_);
  entry_ = token_.wakers_.insert(token_.wakers_.end(), std::move(wake));
  // Without this, a waker registered after cancel would never run.
  if (token_.cancelled_) (*entry_)();
}

CancelToken::Waker::~Waker() {
  std::lock_guard lock(token_.mutex_);
  token_.wakers_.erase(entry_);
}

}  // namespace starsail::engine
