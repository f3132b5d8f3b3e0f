#pragma once
// Where a request's header block ends in the bytes received so far, read the way the HTTP
// library reads it afterwards: the request line, then lines up to the first one that is only
// CR LF.

#include <cstddef>
#include <string_view>

#include "server_limits.h"

namespace starsail::server {

struct HeaderBlock {
  enum class State { Incomplete, Complete, RequestLineTooLong, TooLarge };
  State state = State::Incomplete;
  std::size_t length = 0;  // Complete only: the bytes up to and including the blank line
};

HeaderBlock findHeaderBlock(std::string_view received, const ServerLimits& limits);

// Whether the connection may carry another request after this one: only GET and HEAD, the two
// methods served, come without a body that would be left unread on it.
bool allowsNextRequest(std::string_view headerBlock);

}  // namespace starsail::server
