/*
 * Turns the command line into a FetchOptions, or into an error text at the first argument it
 * cannot use. Apart from --resume, each option takes the next argument as its value, even one that
 * starts with dashes. The four required texts are checked once the whole line is read. A repeated
 * option replaces the earlier value, while --setting adds to a list.
 */
#include "bench/fetch_options.h"

#include <charconv>
#include <string_view>

namespace starsail::bench {

const char* const fetchUsage =
    "usage: engine_fetch --library FILE --url URL --folder DIR --name NAME\n"
    "                    [--connections N] [--setting KEY=VALUE]... [--resume] [--kill-at FRACTION]\n"
    "Downloads URL through the engine's exported functions and prints one line:\n"
    "state= fail_code= bytes= seconds= mib_per_s= connections= peak_rss_kib= started_at= ended_at=\n"
    "after_last_byte= (seconds, -1: not seen) sha256= (the engine's digest, -: none)\n";

namespace {

template <class Number>
bool parseNumber(std::string_view text, Number& value) {
  // from_chars may stop early: "8x" yields 8 but leaves end before the "x", so the text is
  // refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::optional<FetchOptions> parseFetchOptions(int argc, char** argv, std::string& error) {
  FetchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--resume") {
      options.resume = true;
      continue;
    }
    if (i + 1 >= argc) {
      error = "missing value after " + std::string(name);
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    unsigned connections = 0;
    double fraction = 0;
    // Range checks are part of the branch conditions, so a known option with a bad value falls
    // through to the last branch: "--connections 0" ends as "bad option: --connections 0".
    if (name == "--library") {
      options.library = value;
    } else if (name == "--url") {
      options.url = value;
    } else if (name == "--folder") {
      options.folder = value;
    } else if (name == "--name") {
      options.name = value;
    } else if (name == "--connections" && parseNumber(value, connections) && connections > 0) {
      options.connections = connections;
    } else if (name == "--setting" && value.find('=') != std::string_view::npos) {
      options.settings.emplace_back(value);
    } else if (name == "--kill-at" && parseNumber(value, fraction) && fraction > 0 && fraction < 1) {
      options.killAt = fraction;
    } else {
      error = "bad option: " + std::string(name) + " " + std::string(value);
      return std::nullopt;
    }
  }
  if (options.library.empty() || options.url.empty() || options.folder.empty() || options.name.empty()) {
    error = "--library, --url, --folder and --name are needed";
    return std::nullopt;
  }
  return options;
}

}  // namespace starsail::bench
