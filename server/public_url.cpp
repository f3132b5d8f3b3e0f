/*
 * Checks and trims an address given as text, and builds one from a listening host and port.
 */
#include "public_url.h"

#include <algorithm>

namespace starsail::server {

std::optional<std::string> parsePublicUrl(std::string_view text) {
  // Stays 0 when neither scheme matches; otherwise 7 or 8, where the host begins.
  std::size_t hostStart = 0;
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (text.starts_with(scheme)) hostStart = scheme.size();
  }
  if (hostStart == 0) return std::nullopt;
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c > ' ' && c < 0x7F && c != '?' && c != '#';
  });
  while (text.size() > hostStart && text.back() == '/') text.remove_suffix(1);
  // Without a later slash find gives npos, and the count still exceeds what is left, so the host
  // runs to the end.
  const std::string_view host = text.substr(hostStart, text.find('/', hostStart) - hostStart);
  if (!plain || host.empty() || host.front() == ':') return std::nullopt;
  return std::string(text);
}

std::string listenUrl(std::string_view host, int port) {
  const bool ipv6 = host.find(':') != std::string_view::npos;
  return "http://" + (ipv6 ? "[" + std::string(host) + "]" : std::string(host)) + ":" + std::to_string(port);
}

}  // namespace starsail::server
