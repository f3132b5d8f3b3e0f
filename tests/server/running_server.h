#pragma once
// The server's routes on a free loopback port, in this process, for the length of a test.

#include <httplib.h>

#include <filesystem>
#include <string_view>
#include <thread>

#include "key_table.h"
#include "raw_http.h"

namespace starsail::server::testing {

class RunningServer {
 public:
  // keysText: the keys file's contents.
  RunningServer(const std::filesystem::path& root, std::string_view keysText);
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
  httplib::Server server_;
  int port_ = -1;
  std::thread listener_;
};

}  // namespace starsail::server::testing
