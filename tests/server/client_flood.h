#pragma once
// Many clients that connect and never finish a request: some say nothing, some send a request's
// header block one byte at a time, as a slow-client attack does.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "raw_http.h"

namespace starsail::server::testing {

class ClientFlood {
 public:
  enum class Kind { Idle, Trickle };

  // Opens count connections, each of which has sent what it is going to send at once when this
  // returns; a trickling flood then sends one more byte on each connection every second.
  ClientFlood(int port, std::size_t count, Kind kind);
  ~ClientFlood();
  ClientFlood(const ClientFlood&) = delete;
  ClientFlood& operator=(const ClientFlood&) = delete;

 private:
  void trickle();

  std::vector<std::unique_ptr<ClientSocket>> clients_;
  std::mutex mutex_;
  std::condition_variable stopRequested_;
  bool stopping_ = false;
  std::thread trickler_;
};

// Raises this process's limit of open descriptors as far as it may go and returns how many
// connections a test may open to a server in this same process (each costs two descriptors),
// at most wanted.
std::size_t connectionsThisProcessCanHold(std::size_t wanted);

}  // namespace starsail::server::testing
