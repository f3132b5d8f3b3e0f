#include "client_flood.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace starsail::server::testing {

ClientFlood::ClientFlood(int port, std::size_t count, Kind kind) {
  for (std::size_t i = 0; i < count; ++i) {
    clients_.push_back(std::make_unique<ClientSocket>(port));
    if (kind == Kind::Trickle) clients_.back()->send("GET / HTTP/1.1\r\n");
  }
  if (kind == Kind::Trickle) trickler_ = std::thread([this] { trickle(); });
}

ClientFlood::~ClientFlood() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopRequested_.notify_all();
  if (trickler_.joinable()) trickler_.join();
}

void ClientFlood::trickle() {
  std::unique_lock lock(mutex_);
  // A header line that never ends, so the request is never complete however long it lasts.
  while (!stopRequested_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
    for (const auto& client : clients_) client->send("X");
  }
}

std::size_t connectionsThisProcessCanHold(std::size_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
  ::getrlimit(RLIMIT_NOFILE, &limit);
  // Room for the test's own files, the server's threads and its listening socket.
  constexpr rlim_t reserve = 200;
  const rlim_t pairs = limit.rlim_cur > reserve ? (limit.rlim_cur - reserve) / 2 : 0;
  return static_cast<std::size_t>(std::min<rlim_t>(pairs, wanted));
}

}  // namespace starsail::server::testing
