// A stop request shared by the threads of one download attempt. Waiting threads wake at once;
// a transfer blocked in its transport registers a waker that interrupts it.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

namespace starsail::engine {

class CancelToken {
 public:
  void cancel();
  bool cancelled() const;
  // Waits up to `duration`; true when cancelled (at once if it already was).
  bool waitFor(std::chrono::milliseconds duration);

  // Keeps a waker registered for its lifetime; the waker runs on the cancelling thread.
  class Waker {
   public:
    Waker(CancelToken& token, std::function<void()> wake);
    ~Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

   private:
    CancelToken& token_;
    std::list<std::function<void()>>::iterator entry_;
  };

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool cancelled_ = false;
  std::list<std::function<void()>> wakers_;
};

}  // namespace starsail::engine
