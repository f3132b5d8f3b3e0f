// Joins threads that have finished their work, as soon as they hand themselves over: a thread
// that is never joined keeps its stack reserved (8 MiB of address space each) until the
// process ends, which a 32-bit program feels after a few dozen downloads.
#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace starsail::engine {

class ThreadReaper {
 public:
  ThreadReaper() = default;
  ~ThreadReaper();
  ThreadReaper(const ThreadReaper&) = delete;
  ThreadReaper& operator=(const ThreadReaper&) = delete;

  // Called by a thread about to return, with its own handle; joined soon after it has.
  void adopt(std::thread finishing);
  // Joins every thread handed over so far, and the reaper's own; adopt starts it again.
  void drain();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> pending_;
  bool draining_ = false;
  std::thread thread_;
};

}  // namespace starsail::engine
