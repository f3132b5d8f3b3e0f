/*
 * Runs the actions of all deadlines on one shared thread, which sleeps until the earliest entry of
 * a time-ordered map is due. The constructor puts an entry into the map; the destructor takes it
 * out, or waits while its action runs. One mutex guards the map and the entries' flags, and it is
 * released during an action so that other deadlines can come and go meanwhile.
 */
#include "platform/shared/request_deadline.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace starsail {

struct RequestDeadline::Entry {
  std::function<void()> expire;
  bool running = false;
  bool expired = false;
};

namespace {

using Clock = std::chrono::steady_clock;

// One thread watches every deadline of the process, so a list of thousands of pictures does
// not start a thread per request. Never destroyed: requests may still end during exit.
class Watch {
 public:
  Watch() { std::thread([this] { run(); }).detach(); }

  void add(Clock::time_point when, RequestDeadline::Entry* entry) {
    std::lock_guard guard(lock_);
    waiting_.emplace(when, entry);
    changed_.notify_all();
  }

  void remove(RequestDeadline::Entry* entry) {
    std::unique_lock guard(lock_);
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (it->second == entry) {
        waiting_.erase(it);
        return;
      }
    }
    // An entry missing from the map has started or finished its action. Once `running` is false
    // the watch thread no longer touches it, so the owner may free it. An action must not destroy
    // its own deadline: this wait would block the very thread that has to end it.
    changed_.wait(guard, [&] { return !entry->running; });
  }

  bool expired(const RequestDeadline::Entry* entry) {
    std::lock_guard guard(lock_);
    return entry->expired;
  }

 private:
  void run() {
    std::unique_lock guard(lock_);
    for (;;) {
      if (waiting_.empty()) {
        changed_.wait(guard);
        continue;
      }
      const auto first = waiting_.begin();
      if (Clock::now() < first->first) {
        // An earlier deadline added meanwhile wakes this wait, so the loop looks at the first
        // entry afresh.
        changed_.wait_until(guard, first->first);
        continue;
      }
      RequestDeadline::Entry* entry = first->second;
      waiting_.erase(first);
      // Set before the lock is released: remove() no longer finds the entry in the map and has
      // only this flag to tell it to wait.
      entry->running = true;
      guard.unlock();
      entry->expire();
      guard.lock();
      entry->running = false;
      entry->expired = true;
      changed_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::multimap<Clock::time_point, RequestDeadline::Entry*> waiting_;
};

Watch& watch() {
  static Watch* shared = new Watch;
  return *shared;
}

}  // namespace

RequestDeadline::RequestDeadline(int ms, std::function<void()> expire) : entry_(std::make_unique<Entry>()) {
  entry_->expire = std::move(expire);
  watch().add(Clock::now() + std::chrono::milliseconds(ms), entry_.get());
}

RequestDeadline::~RequestDeadline() {
  watch().remove(entry_.get());
}

bool RequestDeadline::expired() const { return watch().expired(entry_.get()); }

}  // namespace starsail
