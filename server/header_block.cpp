/*
 * Measures a request's header block afresh from the first byte on each call, keeping no state
 * between calls.
 */
#include "header_block.h"

namespace starsail::server {

HeaderBlock findHeaderBlock(std::string_view received, const ServerLimits& limits) {
  using State = HeaderBlock::State;
  const std::size_t requestLineEnd = received.find('\n');
  // Until its line break arrives, everything received counts as the request line, so an endless
  // one is refused too.
  const std::size_t requestLineLength =
      requestLineEnd == std::string_view::npos ? received.size() : requestLineEnd + 1;
  if (requestLineLength > limits.requestLineBytes) return {State::RequestLineTooLong};

  if (requestLineEnd != std::string_view::npos) {
    // "GET / HTTP/1.1\r\n\r\n" has its blank line at 16, giving length 18.
    for (std::size_t lineStart = requestLineEnd + 1;;) {
      const std::size_t lineEnd = received.find('\n', lineStart);
      if (lineEnd == std::string_view::npos) break;
      if (lineEnd == lineStart + 1 && received[lineStart] == '\r') {
        if (lineEnd + 1 > limits.headerBlockBytes) return {State::TooLarge};
        return {State::Complete, lineEnd + 1};
      }
      lineStart = lineEnd + 1;
    }
  }
  // A block still lacking its end needs at least one more byte, so reaching the limit is already
  // too much here.
  return {received.size() >= limits.headerBlockBytes ? State::TooLarge : State::Incomplete};
}

bool allowsNextRequest(std::string_view headerBlock) {
  return headerBlock.starts_with("GET ") || headerBlock.starts_with("HEAD ");
}

}  // namespace starsail::server
