// libFuzzer target: the text routines of the HTTP request and the resolver's answer on any
// input: no crash, and what they promise holds (a plain file name stays plain, decoding never
// grows a text, merged cookies carry no stray blanks, a request path starts with "/").
// fuzz-sources: download/url_parts.cpp download/cookies.cpp download/request_headers.cpp download/resolver_answer.cpp
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "download/cookies.h"
#include "download/request_headers.h"
#include "download/resolver_answer.h"
#include "download/url_parts.h"

using namespace starsail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\x01');
  const std::string_view first = input.substr(0, cut);
  const std::string_view second = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  const std::string plain = plainFileName(input);
  if (plain.find_first_of("\\/:*?\"<>|") != std::string::npos || plain == "." || plain == "..") __builtin_trap();
  if (urlDecode(input).size() > input.size()) __builtin_trap();
  if (!urlPath(input).starts_with("/")) __builtin_trap();
  urlHost(input, true);
  urlPort(input);
  agentOf(input);
  completedHeaderBlock(first, second, first);
  contentLengthOf(input);
  responseStatus(input);
  if (const auto answer = readResolverAnswer(input)) {
    if (answer->location.empty() || answer->fileName != plainFileName(answer->fileName)) __builtin_trap();
  }

  std::string cookies(first), received(receivedCookiesOf(normaliseSetCookieNames(second)));
  const std::string merged = mergeCookies(cookies, received);
  for (std::size_t at = merged.find(' '); at != std::string::npos; at = merged.find(' ', at + 1)) {
    if (at == 0 || merged[at - 1] != ';') __builtin_trap();
  }
  return 0;
}
