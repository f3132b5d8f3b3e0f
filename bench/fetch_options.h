// engine_fetch's command line.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace starsail::bench {

struct FetchOptions {
  std::filesystem::path library;    // --library: libxldl.so
  std::string url;                  // --url
  std::filesystem::path folder;     // --folder: where the file is saved
  std::string name;                 // --name: the file name to save under
  std::optional<unsigned> connections;  // --connections: else the library's own settings
  std::vector<std::string> settings;    // --setting KEY=VALUE, any number: more engine settings
  bool resume = false;              // --resume: IsResume 1
  std::optional<double> killAt;     // --kill-at F: SIGKILL itself once F of the file is on disk
};

// The options, or an empty result with `error` set.
std::optional<FetchOptions> parseFetchOptions(int argc, char** argv, std::string& error);
extern const char* const fetchUsage;

}  // namespace starsail::bench
