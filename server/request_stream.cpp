/*
 * Feeds an HTTP library from bytes already in memory and sends its output to the client's socket.
 * Reads copy out of the stored header block and never touch the socket; writes try to send first
 * and poll only when the socket takes no more.
 */
#include "request_stream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace starsail::server {
namespace {

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

// The numeric address and port of one end of a socket.
void endpoint(int socket, AddressOf addressOf, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (addressOf(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    ip.clear();
    port = 0;
    return;
  }
  ip = host;
  port = std::atoi(service);
}

}  // namespace

// Keeps a reference, so the request must outlive this stream.
RequestStream::RequestStream(const ArrivedRequest& request, std::chrono::milliseconds sendTime)
    : request_(request), sendTime_(sendTime) {}

bool RequestStream::is_readable() const { return read_ < request_.headerLength; }

bool RequestStream::is_writable() const { return waitUntilWritable(); }

// Only the header block: the library never reads a body here, since the only methods answered
// have none, and the next request on the connection must stay where it is.
ssize_t RequestStream::read(char* buffer, size_t size) {
  // read_ never passes headerLength, so the difference cannot wrap; once they are equal, count is
  // 0, which means the end.
  const std::size_t count = std::min(size, request_.headerLength - read_);
  std::memcpy(buffer, request_.connection.received.data() + read_, count);
  read_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* bytes, size_t size) {
  for (;;) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. The count may be less
    // than size; the caller has to send the rest.
    const ssize_t sent = ::send(socket(), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitUntilWritable()) return -1;
  }
}

bool RequestStream::waitUntilWritable() const {
  pollfd wanted{socket(), POLLOUT, 0};
  for (;;) {
    const int ready = ::poll(&wanted, 1, static_cast<int>(sendTime_.count()));
    if (ready < 0 && errno == EINTR) continue;
    // poll also returns above zero for a mere error or hang-up, hence the POLLOUT check.
    return ready > 0 && (wanted.revents & POLLOUT) != 0;
  }
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  endpoint(socket(), ::getpeername, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  endpoint(socket(), ::getsockname, ip, port);
}

socket_t RequestStream::socket() const { return request_.connection.socket.get(); }

}  // namespace starsail::server
