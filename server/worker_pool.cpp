/*
 * A fixed set of threads takes requests from one queue and hands each to the answer function. The
 * mutex guards the queue and the stopping flag, and stop sets that flag before waking and joining
 * the threads.
 */
#include "worker_pool.h"

namespace starsail::server {

WorkerPool::WorkerPool(std::size_t threads, std::function<void(ArrivedRequest)> answer)
    : answer_(std::move(answer)) {
  try {
    // If a thread cannot be started, the destructor will not run, so those already started must be
    // joined here; destroying a joinable thread ends the program.
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  } catch (...) {
    stop();
    throw;
  }
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  posted_.notify_all();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void WorkerPool::post(ArrivedRequest request) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(request));
  }
  posted_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    ArrivedRequest request = std::move(queue_.front());
    queue_.pop_front();
    // Released before answering, so that other threads can take requests meanwhile.
    lock.unlock();
    answer_(std::move(request));
  }
}

}  // namespace starsail::server
