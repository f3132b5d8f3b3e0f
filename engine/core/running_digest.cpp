#include "engine/core/running_digest.h"

#include <algorithm>

#include "engine/core/background_priority.h"

namespace starsail::engine {

RunningDigest::RunningDigest(Reader reader, std::size_t readSize)
    : reader_(std::move(reader)), buffer_(readSize), thread_(&RunningDigest::work, this) {}

RunningDigest::~RunningDigest() {
  cancel();
  stopThread();
}

void RunningDigest::setPrefix(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  if (bytes < std::max(hashed_, readingEnd_)) {
    // Bytes already read are about to change: the hash of them is worth nothing now.
    ++epoch_;
    restart_ = true;
    hashed_ = 0;
    readingEnd_ = 0;
  }
  prefix_ = bytes;
  changed_.notify_all();
}

std::optional<std::string> RunningDigest::finish(std::uint64_t size) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return cancelled_ || failed_ || (prefix_ == size && hashed_ == size); });
  const bool whole = !cancelled_ && !failed_;
  done_ = true;
  changed_.notify_all();
  lock.unlock();
  stopThread();
  if (!whole) return std::nullopt;
  return hash_.finishHex();  // the thread has ended: hash_ is ours now
}

void RunningDigest::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  changed_.notify_all();
}

std::uint64_t RunningDigest::hashed() const {
  std::lock_guard lock(mutex_);
  return hashed_;
}

void RunningDigest::stopThread() {
  if (thread_.joinable()) thread_.join();
}

void RunningDigest::work() {
  lowerCurrentThreadPriority();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return cancelled_ || done_ || restart_ || prefix_ > hashed_; });
    if (cancelled_ || done_) return;
    if (restart_) {
      hash_ = Sha256();
      restart_ = false;
      continue;
    }
    const std::uint64_t at = hashed_;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), prefix_ - at));
    const std::uint64_t epoch = epoch_;
    readingEnd_ = at + size;
    lock.unlock();
    bool read = true;
    try {
      reader_(at, buffer_.data(), size);
    } catch (...) {
      read = false;
    }
    lock.lock();
    if (epoch != epoch_) continue;  // written again meanwhile: what was read may be either
    if (!read) {
      failed_ = true;
      changed_.notify_all();
      return;
    }
    // Hashed without the lock: this thread runs at a low priority, and the connections that
    // move the prefix must never wait while it is preempted. hash_ is this thread's alone.
    lock.unlock();
    hash_.update(std::string_view(reinterpret_cast<const char*>(buffer_.data()), size));
    lock.lock();
    if (epoch != epoch_) continue;  // the restart waiting in the loop starts the hash afresh
    hashed_ = at + size;
    readingEnd_ = hashed_;
    changed_.notify_all();
  }
}

}  // namespace starsail::engine
