/*
 * Picks the agent out of the caller's header text and fills that text up with default lines.
 */
#include "download/request_headers.h"

#include "util/ascii_text.h"

namespace starsail {

std::string agentOf(std::string_view extraHeaders) {
  constexpr std::string_view name = "User-Agent:";
  const std::size_t at = findIgnoreCase(extraHeaders, name);
  if (at == std::string_view::npos) return std::string(defaultAgent);
  std::string_view value = extraHeaders.substr(at + name.size());
  // On the last line no CRLF is found, and substr then takes everything left.
  return std::string(trimBlanks(value.substr(0, value.find("\r\n"))));
}

std::string completedHeaderBlock(std::string_view extraHeaders, std::string_view url, std::string_view cookies) {
  std::string block(extraHeaders);
  const auto names = [&](std::string_view header) { return block.find(header) != std::string::npos; };
  // The first line gets no leading CRLF, which would put an empty line at the top. The colon in
  // the searched name keeps "Accept-Language:" from passing for "Accept:".
  if (block.empty()) block = "Accept: */*";
  else if (!names("Accept:")) block += "\r\nAccept: */*";
  if (!names("Referer:")) block.append("\r\nReferer: ").append(url);
  if (!names("Accept-Language:")) block += "\r\nAccept-Language: zh-cn";
  if (!names("Content-Type:")) block += "\r\nContent-Type: application/x-www-form-urlencoded";
  if (!cookies.empty()) block.append("\r\nCookie: ").append(cookies);
  return block;
}

}  // namespace starsail
