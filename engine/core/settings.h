// The engine's tunables. Defaults suit a desktop on a broadband line; an optional file
// "download/xldl.ini" beside the library overrides them (key = value lines, '#' or ';' comments).
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace starsail::engine {

struct Settings {
  unsigned connections = 8;                          // connections = 1..32
  std::chrono::seconds connectTimeout{15};           // connect_timeout_seconds
  std::chrono::seconds stallTimeout{30};             // stall_timeout_seconds: no byte for this long drops the connection
  unsigned maxRetries = 10;                          // max_retries: failed tries in a row, without progress, per connection
  std::chrono::seconds giveUpAfter{120};             // give_up_seconds: a download that gets no byte further for this long fails
  std::chrono::milliseconds retryDelay{500};         // retry_delay_ms: first wait after a failure; doubles each time
  std::chrono::milliseconds retryDelayMax{15000};    // retry_delay_max_ms
  std::uint64_t minSegment = 1u << 20;               // min_segment_kib: no piece is planned smaller; a split must save the time of this many bytes
  std::uint64_t firstPiece = 16u << 20;              // first_piece_kib: what each connection of a new download asks for before the size is known
  std::uint64_t maxPiece = 16u << 20;                // max_piece_kib: no piece is planned larger, so the file fills from its start
  std::uint64_t tailSplit = 256u << 10;              // tail_split_kib: the same, once half the connections or more have nothing left to fetch
  std::chrono::milliseconds checkpointInterval{200};  // checkpoint_ms: how often progress is made durable
  unsigned maxRestarts = 3;                          // max_restarts: starts over after the server's file changed
  std::uint32_t receiveBuffer = 512u << 10;          // receive_buffer_kib: per connection; bounds the bytes lost when a transfer is cut
  bool operator==(const Settings&) const = default;
};

Settings parseSettings(std::string_view text);
// The settings in `file`, or the defaults when it cannot be read.
Settings loadSettings(const std::filesystem::path& file);

}  // namespace starsail::engine
