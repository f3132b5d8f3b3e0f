// starsail-server: serves a catalogue folder, resolves catalogue keys into image addresses and
// serves the images with byte ranges. See usageText for the command line.

#include <httplib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "key_table.h"
#include "root_folder.h"
#include "routes.h"

namespace {

using namespace starsail::server;

// Enough workers for several segmented downloads at once: each connection holds one.
constexpr std::size_t workerThreads = 64;

constexpr int exitRuntimeError = 1;
constexpr int exitUsageError = 2;

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "starsail-server: %s\n", message.c_str());
  return code;
}

void warnAboutMissingImages(const Site& site) {
  for (const auto& [key, image] : site.keys.entries()) {
    if (!site.root.fileFor("/" + image)) {
      std::fprintf(stderr, "starsail-server: warning: the image of key \"%s\" is missing: %s\n",
                   key.c_str(), image.c_str());
    }
  }
}

int run(const ServerOptions& options) {
  auto root = RootFolder::open(options.root);
  if (!root) return fail(exitUsageError, "root folder not found: " + options.root.string());
  auto keys = KeyTable::load(options.keys);
  if (!keys.error.empty()) return fail(exitUsageError, keys.error);
  const auto site = std::make_shared<const Site>(Site{std::move(*root), std::move(keys.table)});
  warnAboutMissingImages(*site);

  httplib::Server server;
  // The library takes ownership of the queue it is given.
  server.new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
  // The library's default also sets SO_REUSEPORT, which would let a second server share the
  // port silently; reusing the address (a restart while old connections linger) is enough.
  server.set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  installRoutes(server, site);
  if (options.verbose) logRequests(server);

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.host);
  } else if (!server.bind_to_port(options.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    return fail(exitRuntimeError, "cannot listen on " + options.host + ":" + std::to_string(options.port));
  }
  const bool ipv6 = options.host.find(':') != std::string::npos;
  std::fprintf(stderr, "starsail-server: serving %s on http://%s:%d/\n", site->root.path().c_str(),
               (ipv6 ? "[" + options.host + "]" : options.host).c_str(), port);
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
