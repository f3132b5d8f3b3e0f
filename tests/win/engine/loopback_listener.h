// A socket listening on a free port of 127.0.0.1, for the Windows tests' little servers.
#pragma once
#include <winsock2.h>

namespace starsail::wintest {

struct LoopbackListener {
  SOCKET socket = INVALID_SOCKET;
  int port = 0;
};

// Starts Winsock for the caller (one WSACleanup to match) and listens; throws when it cannot.
LoopbackListener listenOnLoopback();

}  // namespace starsail::wintest
