#pragma once
// The HTTP library's server with the request gate in front of its workers: a connection reaches
// a worker only once a whole request header block has arrived within the limits, and goes back
// to the gate between requests, so slow and idle clients hold no worker.
//
// The library hands each accepted connection to process_and_close_socket, a virtual it declares
// for the servers derived from it; this server takes the connection there (on the accepting
// thread) and lets the library's process_request read and answer each request on a worker.

#include <httplib.h>

#include "connection.h"
#include "request_gate.h"
#include "server_limits.h"
#include "worker_pool.h"

namespace starsail::server {

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(const ServerLimits& limits = {});
  ~GuardedServer() override;

  // Binds and listens on host and port (0: a free port); the port, or -1 when it cannot. Use this
  // rather than the library's bind_to_port, whose queue of connections not yet accepted holds 5:
  // a burst of clients beyond that has its connection attempts dropped and retried a second later.
  int bind(const std::string& host, int port);

 private:
  bool process_and_close_socket(socket_t socket) override;
  // On a worker: answers one request, then passes the connection back to the gate or closes it.
  void answer(ArrivedRequest request);

  const ServerLimits limits_;
  // The gate posts to the workers and the workers return connections to the gate: the gate stops
  // first (in the destructor), then the workers, then the gate is destroyed.
  RequestGate gate_;
  WorkerPool workers_;
};

}  // namespace starsail::server
