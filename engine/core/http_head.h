// What the engine reads from an HTTP response head.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace starsail::engine {

struct ContentRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;               // inclusive
  std::optional<std::uint64_t> total;   // absent for "/*"
};

struct HttpHead {
  int status = 0;
  std::optional<std::uint64_t> contentLength;
  std::optional<ContentRange> contentRange;
  std::string etag;
  std::string lastModified;
  std::string location;
  std::string contentEncoding;  // lower case; empty when not sent
  bool acceptsByteRanges = false;
};

// Parses the status line and header lines of one response (CRLF or LF line ends). Empty when
// there is no valid status line.
std::optional<HttpHead> parseHttpHead(std::string_view text);

// "bytes FIRST-LAST/TOTAL" or "bytes FIRST-LAST/*"; empty when malformed or inconsistent.
std::optional<ContentRange> parseContentRange(std::string_view value);

}  // namespace starsail::engine
