/*
 * Collects finishing threads in a list that a background thread, started on first need, empties by
 * joining them.
 */
#include "engine/core/thread_reaper.h"

namespace starsail::engine {

ThreadReaper::~ThreadReaper() { drain(); }

void ThreadReaper::adopt(std::thread finishing) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(finishing));
  // Not started during a drain, which joins late arrivals itself.
  if (!thread_.joinable() && !draining_) thread_ = std::thread(&ThreadReaper::run, this);
  changed_.notify_all();
}

void ThreadReaper::drain() {
  std::thread reaper;
  {
    std::lock_guard lock(mutex_);
    draining_ = true;
    changed_.notify_all();
    reaper = std::move(thread_);
  }
  if (reaper.joinable()) reaper.join();
  std::unique_lock lock(mutex_);
  std::vector<std::thread> left = std::move(pending_);  // handed over after the reaper left
  pending_.clear();
  draining_ = false;
  lock.unlock();
  for (std::thread& t : left) t.join();
}

void ThreadReaper::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return draining_ || !pending_.empty(); });
    std::vector<std::thread> finished = std::move(pending_);
    pending_.clear();
    // Joining happens unlocked, so that other threads can hand themselves over meanwhile.
    lock.unlock();
    for (std::thread& t : finished) t.join();
    lock.lock();
    // Threads that arrived during the joins get another round before the reaper leaves.
    if (draining_ && pending_.empty()) return;
  }
}

}  // namespace starsail::engine
