/*
 * Builds the resolver's request address and reads the raw headers that come back.
 * readResolverAnswer takes the image's address and passes the decoded name through plainFileName,
 * which cleans it or refuses it by returning an empty string. imagePathOf then joins such a name
 * to a folder.
 */
#include "download/resolver_answer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "download/url_parts.h"
#include "platform/http.h"
#include "util/ascii_text.h"
#include "util/text_between.h"

namespace starsail {
namespace {

// Windows takes the part before the first dot, blanks at its end dropped, as the name of a
// device: "NUL .gho", "com1.txt" and "CONOUT$" all open a device, never a file.
bool isDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string lower = lowerAscii(stem);
  static constexpr std::array<std::string_view, 6> fixed{"con", "prn", "aux", "nul", "conin$", "conout$"};
  if (std::find(fixed.begin(), fixed.end(), lower) != fixed.end()) return true;
  // A bare "com" or "lpt" gets past this line but leaves an empty number below, so it is an
  // ordinary name; so is "com10", whose number has two characters.
  if (!lower.starts_with("com") && !lower.starts_with("lpt")) return false;
  // A digit 1 to 9, or the superscripts ¹ ² ³, which Windows counts as digits here.
  const std::string_view number = std::string_view(lower).substr(3);
  // The superscripts are two bytes each in UTF-8, so they are compared as strings and not as
  // single characters.
  static constexpr std::array<std::string_view, 3> superscripts{"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
         std::find(superscripts.begin(), superscripts.end(), number) != superscripts.end();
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
  // Decoded before it is cleaned, so a separator sent as %5C is seen as one and cut at.
  answer.fileName = plainFileName(urlDecode(encodedName));
  if (answer.fileName.empty()) return std::nullopt;
  return answer;
}

std::string plainFileName(std::string_view name) {
  const std::size_t lastSeparator = name.find_last_of("\\/");
  if (lastSeparator != std::string_view::npos) name.remove_prefix(lastSeparator + 1);
  // A drive can remain when no separator follows it: "C:a.gho" becomes "a.gho".
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  std::string plain;
  for (char c : name) {
    // Forbidden characters are dropped, not replaced: "a?b.gho" becomes "ab.gho". The unsigned
    // cast keeps UTF-8 bytes from 0x80 up from counting as control characters.
    const bool forbidden = static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
    if (!forbidden) plain += c;
  }
  while (!plain.empty() && plain.front() == ' ') plain.erase(plain.begin());
  // Windows drops trailing dots and blanks, so the name would not be the file it seems.
  if (plain.empty() || plain.back() == '.' || plain.back() == ' ') return {};
  // Tested on the cleaned name, since dropping characters can produce a device name: "n?ul"
  // becomes "nul". The limit of 255 counts bytes.
  if (isDeviceName(plain) || plain.size() > 255) return {};
  return plain;
}

std::string imagePathOf(std::string_view folder, std::string_view fileName) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path.append(fileName);
}

int responseStatus(std::string_view responseHeaders) { return httpStatusOf(responseHeaders); }

std::optional<std::uint64_t> contentLengthOf(std::string_view responseHeaders) {
  for (const std::string& line : splitText(responseHeaders, "\r\n")) {
    // The name must stand at the start of the line; the first such line decides, and later ones
    // are not looked at.
    if (findIgnoreCase(line, "Content-Length:") != 0) continue;
    const std::string_view value = trimBlanks(std::string_view(line).substr(15));
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value must be a number that fits 64 bits: "12abc", an empty value or an overflow
    // gives nothing.
    if (error == std::errc() && end == value.data() + value.size() && !value.empty()) return length;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace starsail
