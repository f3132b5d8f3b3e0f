/*
 * Builds a Settings from key = value text, starting from the defaults. Each line is trimmed,
 * blank, comment and section lines are skipped, and the rest is cut at its first '=' and matched
 * against the known keys. A value that is not a whole number within its key's range changes
 * nothing, so a bad line costs only its own setting. The limits that tie two settings together are
 * applied after the last line, so the order of lines does not matter to them.
 */
#include "engine/core/settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace starsail::engine {
namespace {

// The result is a view into `text`, so it lives no longer than that does. '\r' is stripped as
// well, which lets CRLF files through.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A whole unsigned number within [low, high]; false leaves `out` as it was.
bool readNumber(std::string_view text, std::uint64_t low, std::uint64_t high, std::uint64_t& out) {
  std::uint64_t value = 0;
  // from_chars skips no blanks, takes no plus sign and reports overflow. The check of `end`
  // refuses trailing text, so "8 # fast" fails as a whole.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

void apply(Settings& s, std::string_view key, std::string_view value) {
  std::uint64_t n = 0;
  // A refused number falls through the rest of the chain: connections = 64 leaves the value as it
  // was. The upper bounds also keep the conversions in range: 1u << 20 KiB is 2^30 bytes, which
  // fits the 32-bit receiveBuffer.
  if (key == "connections" && readNumber(value, 1, 32, n)) s.connections = static_cast<unsigned>(n);
  else if (key == "connect_timeout_seconds" && readNumber(value, 1, 600, n)) s.connectTimeout = std::chrono::seconds(n);
  else if (key == "stall_timeout_seconds" && readNumber(value, 1, 3600, n)) s.stallTimeout = std::chrono::seconds(n);
  else if (key == "max_retries" && readNumber(value, 0, 1000, n)) s.maxRetries = static_cast<unsigned>(n);
  else if (key == "retry_delay_ms" && readNumber(value, 1, 600000, n)) s.retryDelay = std::chrono::milliseconds(n);
  else if (key == "retry_delay_max_ms" && readNumber(value, 1, 600000, n)) s.retryDelayMax = std::chrono::milliseconds(n);
  else if (key == "min_segment_kib" && readNumber(value, 16, 1u << 20, n)) s.minSegment = n * 1024;
  else if (key == "first_piece_kib" && readNumber(value, 64, 1u << 30, n)) s.firstPiece = n * 1024;
  else if (key == "max_piece_kib" && readNumber(value, 1024, 1u << 30, n)) s.maxPiece = n * 1024;
  else if (key == "tail_split_kib" && readNumber(value, 16, 1u << 20, n)) s.tailSplit = n * 1024;
  else if (key == "checkpoint_ms" && readNumber(value, 50, 600000, n)) s.checkpointInterval = std::chrono::milliseconds(n);
  else if (key == "max_restarts" && readNumber(value, 0, 100, n)) s.maxRestarts = static_cast<unsigned>(n);
  else if (key == "give_up_seconds" && readNumber(value, 1, 86400, n)) s.giveUpAfter = std::chrono::seconds(n);
  else if (key == "receive_buffer_kib" && readNumber(value, 0, 1u << 20, n)) s.receiveBuffer = static_cast<std::uint32_t>(n * 1024);
}

}  // namespace

Settings parseSettings(std::string_view text) {
  Settings settings;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
    const auto eq = line.find('=');
    if (eq != std::string_view::npos) apply(settings, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)));
  }
  // With only retry_delay_ms = 20000 in the file, the maximum rises from its default 15000 to
  // 20000.
  settings.retryDelayMax = std::max(settings.retryDelayMax, settings.retryDelay);
  settings.firstPiece = std::min(settings.firstPiece, settings.maxPiece);
  return settings;
}

Settings loadSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Settings{};
  std::ostringstream text;
  text << in.rdbuf();
  return parseSettings(text.str());
}

}  // namespace starsail::engine
