/*
 * Turns the text of an HTTP response head into a status and the few header fields the engine uses.
 * The head is read line by line: the first line that isn't blank must be a status line, and later
 * ones are split at their first colon. Numbers go through one strict parser, so a malformed value
 * ends up as absent, not as a wrong number.
 */
#include "engine/core/http_head.h"

#include <algorithm>
#include <charconv>
#include <cctype>

namespace starsail::engine {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Accepts digits only, to the very end: "12a" stops early and is refused, as are a sign, an inner
// space and a value too large for 64 bits.
std::optional<std::uint64_t> wholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for negative values, which a plain char may hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "HTTP/1.1 206 Partial Content" -> 206
std::optional<int> statusOf(std::string_view line) {
  if (line.substr(0, 5) != "HTTP/") return std::nullopt;
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view code = line.substr(space + 1, 3);
  const auto value = wholeNumber(code);
  // The length check catches a line cut short, such as "HTTP/1.1 20", and the lower bound a code
  // like "099".
  if (!value || code.size() != 3 || *value < 100) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

std::optional<ContentRange> parseContentRange(std::string_view value) {
  value = trimmed(value);
  if (value.size() < 6 || !sameLetters(value.substr(0, 6), "bytes ")) return std::nullopt;
  value = trimmed(value.substr(6));
  const auto dash = value.find('-');
  const auto slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
  const auto first = wholeNumber(value.substr(0, dash));
  const auto last = wholeNumber(value.substr(dash + 1, slash - dash - 1));
  const std::string_view totalText = value.substr(slash + 1);
  if (!first || !last || *last < *first) return std::nullopt;
  ContentRange range{*first, *last, std::nullopt};
  if (totalText != "*") {
    range.total = wholeNumber(totalText);
    // The last position is inclusive, so it must stay below the total: 499 fits a total of 500,
    // but 500 does not.
    if (!range.total || *last >= *range.total) return std::nullopt;
  }
  return range;
}

std::optional<HttpHead> parseHttpHead(std::string_view text) {
  HttpHead head;
  bool statusSeen = false;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    // Trimming also removes the carriage return before the newline. A final line without a newline
    // is taken whole.
    const std::string_view line = trimmed(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    if (line.empty()) continue;
    if (!statusSeen) {
      const auto status = statusOf(line);
      if (!status) return std::nullopt;
      head.status = *status;
      statusSeen = true;
      continue;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    // When a field is repeated, the last one counts, even if its value can't be parsed and so
    // clears the earlier number.
    if (sameLetters(name, "Content-Length")) head.contentLength = wholeNumber(value);
    else if (sameLetters(name, "Content-Range")) head.contentRange = parseContentRange(value);
    else if (sameLetters(name, "ETag")) head.etag = std::string(value);
    else if (sameLetters(name, "Last-Modified")) head.lastModified = std::string(value);
    else if (sameLetters(name, "Location")) head.location = std::string(value);
    else if (sameLetters(name, "Accept-Ranges")) head.acceptsByteRanges = sameLetters(value, "bytes");
    else if (sameLetters(name, "Content-Encoding")) head.contentEncoding = lowered(value);
  }
  if (!statusSeen) return std::nullopt;
  return head;
}

}  // namespace starsail::engine
