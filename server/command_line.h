#pragma once
// starsail-server's command line: --root DIR --keys FILE --listen ADDRESS:PORT --public-url URL
// --verbose --rate BYTES --drop-once-at OFFSET --help.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starsail::server {

struct ServerOptions {
  std::filesystem::path root;
  std::filesystem::path keys;
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  std::string publicUrl;  // no trailing "/"; empty: the listen address
  bool verbose = false;
  std::uint64_t rateBytesPerSecond = 0;         // 0: no limit
  std::optional<std::uint64_t> dropOnceAt;      // a file offset
};

struct CommandLine {
  enum class Action { Run, ShowHelp, Fail };
  Action action = Action::Run;
  ServerOptions options;
  std::string error;  // Fail only
};

// args without the program name. Options take their value as the next argument or after "=".
CommandLine parseCommandLine(const std::vector<std::string_view>& args, ServerOptions defaults);

std::string usageText(const ServerOptions& defaults);

}  // namespace starsail::server
