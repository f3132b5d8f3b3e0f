// A server program run on a free loopback port for one test: starsail-server, or nginx through
// server/nginx/serve.sh, which takes the same options. Ended when the object goes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "raw_http.h"
#include "server_program.h"

namespace starsail::nginx::testing {

using server::testing::HttpAnswer;

// serve.sh, run the way a developer runs it.
inline const std::string nginxProgram = STARSAIL_NGINX_SERVE;
inline const std::string starsailServerProgram = STARSAIL_SERVER_PROGRAM;

class LoopbackServer {
 public:
  // args: the options after "--listen 127.0.0.1:0", which is always given.
  LoopbackServer(const std::string& program, std::vector<std::string> args);

  int port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  HttpAnswer get(std::string_view target, std::string_view extraHeaders = {}) const;
  HttpAnswer head(std::string_view target, std::string_view extraHeaders = {}) const;

 private:
  server::testing::ServerProcess process_;
  int port_ = -1;
};

}  // namespace starsail::nginx::testing
