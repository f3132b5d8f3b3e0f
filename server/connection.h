#pragma once
// One client connection as it passes between the request gate and the threads that answer.

#include <cstddef>
#include <string>

#include "descriptor.h"

namespace starsail::server {

struct Connection {
  Descriptor socket;
  std::string received;       // read from the socket and not yet answered
  std::size_t answered = 0;   // requests answered on it so far
};

// A connection whose next request has arrived up to the end of its header block.
struct ArrivedRequest {
  Connection connection;
  std::size_t headerLength = 0;  // the header block: the first headerLength bytes of received
};

}  // namespace starsail::server
