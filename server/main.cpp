// starsail-server: serves a catalogue folder, resolves catalogue keys into image addresses and
// serves the images with byte ranges. See usageText for the command line.

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "guarded_server.h"
#include "key_table.h"
#include "public_url.h"
#include "root_folder.h"
#include "routes.h"

namespace {

using namespace starsail::server;

constexpr int exitRuntimeError = 1;
constexpr int exitUsageError = 2;

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "starsail-server: %s\n", message.c_str());
  return code;
}

void warnAboutMissingImages(const KeyTable& keys, const RootFolder& root) {
  for (const auto& [key, image] : keys.entries()) {
    if (!root.fileFor("/" + image)) {
      std::fprintf(stderr, "starsail-server: warning: the image of key \"%s\" is missing: %s\n",
                   key.c_str(), image.c_str());
    }
  }
}

// Every waiting connection holds a descriptor; the usual soft limit (1024) is far below what the
// system allows a process.
void allowManyConnections() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

bool unspecifiedAddress(const std::string& host) { return host == "0.0.0.0" || host == "::"; }

int run(const ServerOptions& options) {
  auto root = RootFolder::open(options.root);
  if (!root) return fail(exitUsageError, "root folder not found: " + options.root.string());
  auto keys = KeyTable::load(options.keys);
  if (!keys.error.empty()) return fail(exitUsageError, keys.error);
  warnAboutMissingImages(keys.table, *root);
  allowManyConnections();

  GuardedServer server;
  // The library's default also sets SO_REUSEPORT, which would let a second server share the
  // port silently; reusing the address (a restart while old connections linger) is enough.
  server.set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  const int port = server.bind(options.host, options.port);
  if (port <= 0) {
    return fail(exitRuntimeError, "cannot listen on " + options.host + ":" + std::to_string(options.port));
  }

  const std::string address = listenUrl(options.host, port);
  const std::string publicUrl = options.publicUrl.empty() ? address : options.publicUrl;
  std::shared_ptr<TransferPacing> pacing;
  if (options.rateBytesPerSecond || options.dropOnceAt) {
    pacing = std::make_shared<TransferPacing>(options.rateBytesPerSecond, options.dropOnceAt);
  }
  const auto site = std::make_shared<const Site>(std::move(*root), std::move(keys.table), publicUrl, pacing);
  installRoutes(server, site);
  if (options.verbose) logRequests(server);

  std::fprintf(stderr, "starsail-server: serving %s on %s/\n", site->root.path().c_str(), address.c_str());
  if (options.publicUrl.empty() && unspecifiedAddress(options.host)) {
    std::fprintf(stderr, "starsail-server: warning: image links name %s, which no client can reach; "
                 "give --public-url\n", publicUrl.c_str());
  }
  return server.listen_after_bind() ? 0 : exitRuntimeError;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions defaults;
  defaults.root = STARSAIL_SERVER_DEFAULT_ROOT;
  defaults.keys = STARSAIL_SERVER_DEFAULT_KEYS;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const CommandLine commandLine = parseCommandLine(args, defaults);
  switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
      std::fputs(usageText(defaults).c_str(), stdout);
      return 0;
    case CommandLine::Action::Fail:
      return fail(exitUsageError, commandLine.error + " (see starsail-server --help)");
    case CommandLine::Action::Run:
      break;
  }
  return run(commandLine.options);
}
