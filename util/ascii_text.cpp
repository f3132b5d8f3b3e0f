/*
 * Text helpers that work byte by byte and fold only A to Z, whatever the locale. lowerChar is the
 * one folding rule, shared by lowerAscii and findIgnoreCase, and replaceIgnoreCase finds its
 * matches through the latter.
 */
#include "util/ascii_text.h"

#include <algorithm>

namespace starsail {
namespace {
char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lowerChar);
  return out;
}

std::size_t findIgnoreCase(std::string_view text, std::string_view needle, std::size_t from) {
  // from is compared first, because the subtraction would wrap around if it lay past the end.
  if (from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
  auto it = std::search(text.begin() + std::ptrdiff_t(from), text.end(), needle.begin(), needle.end(),
                        [](char a, char b) { return lowerChar(a) == lowerChar(b); });
  // An empty needle matches at from itself; when from equals the text size, the end iterator is
  // therefore a hit and not a miss.
  return it == text.end() && !needle.empty() ? std::string_view::npos : std::size_t(it - text.begin());
}

std::string replaceIgnoreCase(std::string_view text, std::string_view needle, std::string_view replacement) {
  // An empty needle would match without moving from forward, and the loop would never end.
  if (needle.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  // The search goes on behind the match in the source text, so inserted text is not searched
  // again: replacing "aa" by "b" in "aaa" gives "ba".
  for (std::size_t at; (at = findIgnoreCase(text, needle, from)) != std::string_view::npos; from = at + needle.size()) {
    out.append(text.substr(from, at - from)).append(replacement);
  }
  out.append(text.substr(from));
  return out;
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
  if (separator.empty()) return {std::string(text)};
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + separator.size()) {
    pieces.emplace_back(text.substr(from, at - from));
  }
  // The rest is added even when empty: "a,,b," split at "," gives "a", "", "b" and "", and an
  // empty text gives one empty piece.
  pieces.emplace_back(text.substr(from));
  return pieces;
}

}  // namespace starsail
