/*
 * Starts a server program on a port the system picks, learns the port from the line printed at
 * startup, and sends each request there.
 */
#include "tests/nginx/loopback_server.h"

#include <regex>
#include <stdexcept>

namespace starsail::nginx::testing {
namespace {

std::vector<std::string> withListen(std::vector<std::string> args) {
  // Port 0 asks the system for a free port, so tests running side by side do not collide.
  args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
  return args;
}

}  // namespace

LoopbackServer::LoopbackServer(const std::string& program, std::vector<std::string> args)
    : process_(program, withListen(std::move(args))) {
  static const std::regex address(".* on http://127\\.0\\.0\\.1:([0-9]+)/$");
  std::smatch match;
  // The whole line must match. When this throws, process_ is already built, so its destructor
  // still runs.
  if (!std::regex_match(process_.startupLine(), match, address)) {
    throw std::runtime_error(program + " did not start: " + process_.startupLine());
  }
  port_ = std::stoi(match[1]);
}

HttpAnswer LoopbackServer::get(std::string_view target, std::string_view extraHeaders) const {
  return server::testing::request(port_, "GET", target, extraHeaders);
}

HttpAnswer LoopbackServer::head(std::string_view target, std::string_view extraHeaders) const {
  return server::testing::request(port_, "HEAD", target, extraHeaders);
}

}  // namespace starsail::nginx::testing
