/*
 * Checks a text from the server and hands it to the shell only when it is an http or https link
 * with a host.
 */
#include "catalogue/server_link.h"

#include <algorithm>
#include <cctype>

#include "platform/kit/message_box.h"
#include "platform/log.h"
#include "platform/shell.h"

namespace starsail {

namespace {

// `prefix` must be lower case, since only the characters of `text` are lowered.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == std::tolower(static_cast<unsigned char>(t));
         });
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> webLink(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::size_t schemeEnd;
  if (startsWithIgnoringCase(text, "http://")) schemeEnd = 7;
  else if (startsWithIgnoringCase(text, "https://")) schemeEnd = 8;
  else return std::nullopt;
  // Comes after the trimming, so a line break at the end is dropped while one inside refuses the
  // link; the cast lets bytes from 0x80 up pass.
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return std::nullopt;
  const std::string_view rest = text.substr(schemeEnd);
  const std::size_t hostEnd = rest.find_first_of("/?#");
  if (rest.substr(0, hostEnd).empty()) return std::nullopt;
  return std::string(text);
}

// True means the link went to the shell, not that a page opened; a text of blanks alone is not
// empty and brings up the notice.
bool openServerLink(std::string_view text) {
  const auto link = webLink(text);
  if (!link) {
    // Nothing to open after a failed fetch; anything else the user asked for and must hear about.
    if (!text.empty()) {
      logLine("refused to open a server link that is no web link: " + std::string(text));
      kit::showNotice(refusedLinkText);
    }
    return false;
  }
  shellOpen(*link);
  return true;
}

}  // namespace starsail
