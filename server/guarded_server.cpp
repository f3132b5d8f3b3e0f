#include "guarded_server.h"

#include <sys/socket.h>

#include <algorithm>

#include "header_block.h"
#include "request_stream.h"

namespace starsail::server {
namespace {

// The library's accept loop passes each connection through a task queue; this one runs the task
// at once on the accepting thread, where process_and_close_socket only hands it to the gate.
class AtOnce final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

}  // namespace

GuardedServer::GuardedServer(const ServerLimits& limits)
    : limits_(limits),
      gate_(limits, [this](ArrivedRequest request) { workers_.post(std::move(request)); }),
      workers_(limits.workers, [this](ArrivedRequest request) { answer(std::move(request)); }) {
  new_task_queue = [] { return new AtOnce; };
  // Named in the Keep-Alive header of every answer that leaves the connection open.
  const auto idleSeconds = std::chrono::ceil<std::chrono::seconds>(limits.keepAliveIdle).count();
  set_keep_alive_timeout(std::max<time_t>(1, idleSeconds));
  set_keep_alive_max_count(limits.requestsPerConnection);
}

GuardedServer::~GuardedServer() { gate_.stop(); }

int GuardedServer::bind(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  // Listening again on a listening socket only changes the length of its queue.
  if (bound > 0 && ::listen(svr_sock_, SOMAXCONN) != 0) return -1;
  return bound;
}

bool GuardedServer::process_and_close_socket(socket_t socket) {
  gate_.admit(Descriptor(socket));
  return true;
}

void GuardedServer::answer(ArrivedRequest request) {
  Connection& connection = request.connection;
  ++connection.answered;
  const std::string_view headerBlock = std::string_view(connection.received).substr(0, request.headerLength);
  const bool last = connection.answered >= limits_.requestsPerConnection || !allowsNextRequest(headerBlock);
  bool closedByClient = false;
  RequestStream stream(request, limits_.sendTime);
  const bool answered = process_request(stream, last, closedByClient, nullptr);
  if (!answered || last || closedByClient || svr_sock_ == INVALID_SOCKET) return;  // closes it
  connection.received.erase(0, request.headerLength);
  gate_.keepAlive(std::move(connection));
}

}  // namespace starsail::server
