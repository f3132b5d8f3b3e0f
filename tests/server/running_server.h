#pragma once
// The server's routes on a free loopback port, in this process, for the length of a test.

#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "guarded_server.h"
#include "raw_http.h"
#include "server_limits.h"

namespace starsail::server::testing {

class RunningServer {
 public:
  // keysText: the keys file's contents. publicUrl: empty for the listen address.
  RunningServer(const std::filesystem::path& root, std::string_view keysText, const ServerLimits& limits = {},
                const std::string& publicUrl = {});
  ~RunningServer();
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  int port() const { return port_; }
  HttpAnswer get(std::string_view target, std::string_view extraHeaders = {}) const {
    return request(port_, "GET", target, extraHeaders);
  }
  HttpAnswer head(std::string_view target, std::string_view extraHeaders = {}) const {
    return request(port_, "HEAD", target, extraHeaders);
  }

 private:
  GuardedServer server_;
  int port_ = -1;
  std::thread listener_;
};

}  // namespace starsail::server::testing
