#pragma once
// The threads that answer arrived requests, first come first served.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "connection.h"

namespace starsail::server {

class WorkerPool {
 public:
  WorkerPool(std::size_t threads, std::function<void(ArrivedRequest)> answer);
  // Lets the answers under way finish; requests not yet begun are dropped (their connections close).
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(ArrivedRequest request);

 private:
  void work();
  void stop();

  const std::function<void(ArrivedRequest)> answer_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<ArrivedRequest> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace starsail::server
