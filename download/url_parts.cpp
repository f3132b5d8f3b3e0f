/*
 * Takes URLs apart by plain text search, without a full parser. urlHost does the groundwork:
 * urlPort reads the number from its result, and urlPath looks that result up in the original URL
 * to find where the path may begin. The escape functions work byte by byte.
 */
#include "download/url_parts.h"

#include <algorithm>
#include <charconv>

#include "util/ascii_text.h"
#include "util/codepage_utf8.h"
#include "util/text_between.h"

namespace starsail {
namespace {

// Gives -1 for anything but a hex digit. Lower case is folded first: 'a' becomes 'A', found at
// index 10.
int hexValue(char c) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  const std::size_t at = digits.find((c >= 'a' && c <= 'f') ? char(c - 'a' + 'A') : c);
  return at == std::string_view::npos ? -1 : int(at);
}

bool startsHttps(std::string_view url) { return lowerAscii(url.substr(0, 5)) == "https"; }

std::string wellFormedUtf8(std::string_view bytes) {
  std::string out;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Char c = readUtf8(bytes, pos);
    if (c.valid) out.append(bytes.substr(pos, c.length));
    else out.append(replacementCharUtf8);
    pos += c.length;
  }
  return out;
}

}  // namespace

std::string urlHost(std::string_view url, bool keepPort) {
  std::string text = lowerAscii(url);
  // The added slash gives textBetween an end mark when the URL stops at its host.
  if (text.empty() || text.back() != '/') text += '/';
  std::string host;
  if (text.starts_with("https://")) {
    host = textBetween(text, "https://", "/");
  } else {
    if (text.find("http://") == std::string::npos) text.insert(0, "http://");
    host = textBetween(text, "http://", "/");
  }
  // Without a port, find returns npos and substr keeps the whole host.
  if (!keepPort) host = host.substr(0, host.find(':'));
  return host;
}

int urlPort(std::string_view url) {
  const std::string host = urlHost(url, true);
  const std::size_t colon = host.rfind(':');
  // The scheme is tested on url because host no longer contains it.
  if (colon == std::string::npos) return startsHttps(url) ? 443 : 80;
  int port = 0;
  std::from_chars(host.data() + colon + 1, host.data() + host.size(), port);
  return port;
}

std::string urlPath(std::string_view url) {
  std::size_t hostAt = findIgnoreCase(url, urlHost(url, false));
  if (hostAt == std::string_view::npos) hostAt = 0;
  const std::size_t slash = url.find('/', hostAt);
  return slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
}

std::string urlDecode(std::string_view text, bool fromUtf8) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so "%4" is copied as it stands, while "%41" gives 4 *
    // 16 + 1 = 65, an 'A'.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += char(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  // The UTF-8 check has to wait for the whole text, since one character may be spread over several
  // escapes, as in "%E4%B8%AD".
  return fromUtf8 ? wellFormedUtf8(out) : out;
}

std::string percentEncode(std::string_view text) {
  constexpr std::string_view hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up and can index hex.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string urlWithPathSuffix(std::string_view url, std::string_view suffix) {
  const std::size_t schemeEnd = url.find("://");
  const std::size_t pathFrom = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  // min turns npos into the URL's length, so without a query or fragment the suffix lands at the
  // very end.
  const std::size_t end = std::min(url.size(), url.find_first_of("?#", pathFrom));
  std::string out(url.substr(0, end));
  out.append(suffix).append(url.substr(end));
  return out;
}

}  // namespace starsail
