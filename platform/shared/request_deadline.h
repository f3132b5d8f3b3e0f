// Our own end for a request: whatever the transport's time-outs do (WinINet under Wine ignores
// them for a server that accepts and never answers), the deadline runs its action, which closes
// the request, once its time has passed.
#pragma once
#include <chrono>
#include <functional>
#include <memory>

namespace starsail {

class RequestDeadline {
 public:
  // Runs `expire` once, on a watch thread shared by every deadline, when `ms` have passed.
  RequestDeadline(int ms, std::function<void()> expire);
  // Takes the deadline back; waits while its action runs, so nothing it touches may go first.
  ~RequestDeadline();
  RequestDeadline(const RequestDeadline&) = delete;
  RequestDeadline& operator=(const RequestDeadline&) = delete;

  // True once the action has run.
  bool expired() const;

  struct Entry;

 private:
  std::unique_ptr<Entry> entry_;
};

}  // namespace starsail
