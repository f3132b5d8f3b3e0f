#include "download/resolver_answer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "download/url_parts.h"
#include "util/ascii_text.h"
#include "util/text_between.h"

namespace starsail {
namespace {

bool isDeviceName(std::string_view name) {
  const std::string stem = lowerAscii(name.substr(0, name.find('.')));
  static constexpr std::array<std::string_view, 4> fixed{"con", "prn", "aux", "nul"};
  if (std::find(fixed.begin(), fixed.end(), stem) != fixed.end()) return true;
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

std::string resolverUrl(std::string_view baseUrl, std::string_view catalogueKey, std::string_view letters) {
  std::string url(baseUrl);
  url.append("/v/down.php?u=").append(percentEncode(catalogueKey)).append(".undefined.").append(letters);
  return url;
}

std::optional<ResolverAnswer> readResolverAnswer(std::string_view responseHeaders) {
  ResolverAnswer answer;
  answer.location = textBetween(responseHeaders, "Location: ", "\r\n");
  const std::string encodedName = textBetween(responseHeaders, "fname=", "&");
  if (answer.location.empty() || encodedName.empty()) return std::nullopt;
  answer.fileName = plainFileName(urlDecode(encodedName));
  if (answer.fileName.empty()) return std::nullopt;
  return answer;
}

std::string plainFileName(std::string_view name) {
  const std::size_t lastSeparator = name.find_last_of("\\/");
  if (lastSeparator != std::string_view::npos) name.remove_prefix(lastSeparator + 1);
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  std::string plain;
  for (char c : name) {
    const bool forbidden = static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
    if (!forbidden) plain += c;
  }
  while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
  while (!plain.empty() && plain.front() == ' ') plain.erase(plain.begin());
  if (plain.empty() || isDeviceName(plain) || plain.size() > 255) return {};
  return plain;
}

std::string imagePathOf(std::string_view folder, std::string_view fileName) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path.append(fileName);
}

int responseStatus(std::string_view responseHeaders) {
  const std::string_view line = responseHeaders.substr(0, responseHeaders.find("\r\n"));
  if (!line.starts_with("HTTP/")) return 0;
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  int status = 0;
  std::from_chars(line.data() + space + 1, line.data() + line.size(), status);
  return status;
}

std::optional<std::uint64_t> contentLengthOf(std::string_view responseHeaders) {
  for (const std::string& line : splitText(responseHeaders, "\r\n")) {
    if (findIgnoreCase(line, "Content-Length:") != 0) continue;
    const std::string_view value = trimBlanks(std::string_view(line).substr(15));
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error == std::errc() && end == value.data() + value.size() && !value.empty()) return length;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace starsail
