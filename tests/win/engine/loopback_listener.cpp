#include "tests/win/engine/loopback_listener.h"

#include <stdexcept>

namespace starsail::wintest {

LoopbackListener listenOnLoopback() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  LoopbackListener listener;
  listener.socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the address is still 0, which lets the system pick a free one; getsockname then
  // reads back its choice.
  if (::bind(listener.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.socket, 16) != 0) {
    throw std::runtime_error("the test server cannot listen");
  }
  int length = sizeof address;
  ::getsockname(listener.socket, reinterpret_cast<sockaddr*>(&address), &length);
  listener.port = ntohs(address.sin_port);
  return listener;
}

}  // namespace starsail::wintest
