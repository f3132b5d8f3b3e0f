/*
 * Starts the real routes on a loopback port for a test and shuts them down again. The constructor
 * checks the folder and keys, binds, installs the routes and only then starts the listening
 * thread. Binding comes before the routes because the default link address contains the chosen
 * port.
 */
#include "running_server.h"

#include <memory>
#include <stdexcept>

#include "public_url.h"
#include "routes.h"

namespace starsail::server::testing {

RunningServer::RunningServer(const std::filesystem::path& root, std::string_view keysText,
                             const ServerLimits& limits, const std::string& publicUrl)
    : server_(limits) {
  auto folder = RootFolder::open(root);
  auto keys = KeyTable::parse(keysText);
  if (!folder || !keys.error.empty()) throw std::runtime_error("bad test site: " + keys.error);
  port_ = server_.bind("127.0.0.1", 0);
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  installRoutes(server_, std::make_shared<const Site>(std::move(*folder), std::move(keys.table),
                                                      publicUrl.empty() ? listenUrl("127.0.0.1", port_) : publicUrl));
  listener_ = std::thread([this] { server_.listen_after_bind(); });
  // Answered only once the accept loop runs, after which stop() is sure to end it.
  request(port_, "HEAD", "/");
}

RunningServer::~RunningServer() {
  server_.stop();
  // The thread uses server_, so it must finish before the members are destroyed.
  listener_.join();
}

}  // namespace starsail::server::testing
