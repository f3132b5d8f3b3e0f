#pragma once
// How much of a client's time and bytes the server accepts before it answers, and how many
// answers it sends at once.

#include <chrono>
#include <cstddef>

namespace starsail::server {

struct ServerLimits {
  // The request line ("GET /path HTTP/1.1"), its line break included.
  std::size_t requestLineBytes = 8 * 1024;
  // The whole header block: the request line, every header line and the blank line after them.
  std::size_t headerBlockBytes = 16 * 1024;
  // From the moment the server waits for a request (the connection accepted, or the previous
  // answer sent) until its blank line has arrived.
  std::chrono::milliseconds headerTime{5000};
  // A kept-alive connection on which the next request has not begun by then is closed.
  std::chrono::milliseconds keepAliveIdle{2000};
  // After a refusal, what the client still sends is read and dropped this long before the
  // connection is closed, so that the refusal reaches it instead of a reset.
  std::chrono::milliseconds lingerTime{1000};
  // Each wait for a client to take more bytes of an answer.
  std::chrono::milliseconds sendTime{5000};
  std::size_t requestsPerConnection = 100;
  // Threads that send answers. Only requests that have arrived whole reach them, so slow or idle
  // clients never hold one; a download holds one while it is sent.
  std::size_t workers = 128;
};

}  // namespace starsail::server
