/*
 * Turns raw response headers into a cookie text and folds it into the one a caller keeps. Header
 * names must pass normaliseSetCookieNames first, because receivedCookiesOf looks for one exact
 * spelling. Its result then goes to mergeCookies, which rewrites both texts in place.
 */
#include "download/cookies.h"

#include <algorithm>
#include <vector>

#include "util/ascii_text.h"
#include "util/text_between.h"

namespace starsail {
namespace {

constexpr std::string_view ideographicSpace = "\xE3\x80\x80";

// The ideographic space takes three bytes in UTF-8 and is skipped as a whole. Blanks inside a
// value go too.
std::string withoutSpaces(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
    } else if (text.substr(i, ideographicSpace.size()) == ideographicSpace) {
      i += ideographicSpace.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::vector<std::string> cookieItems(std::string_view text) {
  std::vector<std::string> items;
  for (std::string& item : splitText(text, ";")) {
    if (!item.empty()) items.push_back(std::move(item));
  }
  return items;
}

std::string_view cookieName(std::string_view item) { return trimBlanks(item.substr(0, item.find('='))); }

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += "; ";
    out += item;
  }
  return out;
}

}  // namespace

std::string normaliseSetCookieNames(std::string_view responseHeaders) {
  return replaceIgnoreCase(responseHeaders, "Set-Cookie", "Set-Cookie");
}

std::string receivedCookiesOf(std::string_view responseHeaders) {
  std::vector<std::string> values;
  for (const std::string& line : splitText(responseHeaders, "\r\n")) {
    if (line.find("Set-Cookie") == std::string::npos) continue;
    if (line.find(';') != std::string::npos) {
      values.emplace_back(trimBlanks(textBetween(line, "Set-Cookie:", ";")));
    } else {
      // A line without attributes has no closing ";", so the header name is cut off instead.
      values.emplace_back(trimBlanks(replaceIgnoreCase(line, "Set-Cookie:", "")));
    }
  }
  return joined(values);
}

std::string mergeCookies(std::string& cookies, std::string& received) {
  cookies = withoutSpaces(cookies);
  received = withoutSpaces(received);
  std::vector<std::string> working = cookieItems(received);
  for (const std::string& old : cookieItems(cookies)) {
    const bool known = std::any_of(working.begin(), working.end(),
                                   [&](const std::string& item) { return cookieName(item) == cookieName(old); });
    // Names are compared with the list as it grows, so of several old items with one name the
    // first stays.
    if (!known) working.push_back(old);
  }
  std::vector<std::string> kept;
  for (const std::string& item : working) {
    // Deletion marks go only now, after they have kept the old item of that name out: old "a=1;
    // b=2" with received "a=deleted; c=3" gives "c=3; b=2".
    if (item.ends_with("=deleted")) continue;
    if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
  }
  cookies = joined(kept);
  return cookies;
}

}  // namespace starsail
