#pragma once
// The address the server's image links begin with ("http://mirror.example:8080"): given by the
// operator, or the address it listens on. Never taken from a request.

#include <optional>
#include <string>
#include <string_view>

namespace starsail::server {

// "http://" or "https://", a host, and optionally a port and a path; printable ASCII only, no
// query or fragment. The result has no trailing "/". Nothing when the text is not such a URL.
std::optional<std::string> parsePublicUrl(std::string_view text);

// "http://HOST:PORT", an IPv6 address in brackets.
std::string listenUrl(std::string_view host, int port);

}  // namespace starsail::server
