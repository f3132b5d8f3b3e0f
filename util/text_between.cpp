/*
 * Finds a start marker, then the nearest end marker behind it, and copies what lies between.
 * textBetween expands the quote token in both markers first, so lengths and searches use the text
 * really looked for.
 */
#include "util/text_between.h"

#include <algorithm>

namespace starsail {
namespace {

constexpr std::string_view quoteToken = "#引号";

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// First occurrence of a non-empty needle at or after `from`; npos when there is none.
std::size_t find(std::string_view text, std::string_view needle, std::size_t from, bool ignoreCase) {
  // Without this check the iterator for std::search would start beyond the end of the text.
  if (from > text.size()) return std::string_view::npos;
  if (!ignoreCase) return text.find(needle, from);
  const auto equal = [](char a, char b) { return foldAscii(a) == foldAscii(b); };
  const auto hit = std::search(text.begin() + std::ptrdiff_t(from), text.end(), needle.begin(), needle.end(), equal);
  return hit == text.end() ? std::string_view::npos : std::size_t(hit - text.begin());
}

}  // namespace

std::string expandQuoteToken(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0;;) {
    const std::size_t hit = text.find(quoteToken, pos);
    // After the last token hit is npos, so the length is larger than what remains and substr cuts
    // it to the rest of the text.
    out.append(text.substr(pos, hit - pos));
    if (hit == std::string_view::npos) return out;
    out += '"';
    pos = hit + quoteToken.size();
  }
}

std::string textBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                        int startPosition, bool ignoreCase) {
  const std::string start = expandQuoteToken(startMarker);
  const std::string end = expandQuoteToken(endMarker);
  if (text.empty() || end.empty()) return {};

  std::size_t valueStart = 0;
  if (!start.empty()) {
    const std::size_t from = startPosition > 1 ? std::size_t(startPosition - 1) : 0;
    const std::size_t found = find(text, start, from, ignoreCase);
    if (found == std::string_view::npos) return {};
    valueStart = found + start.size();
  }
  // For "a=1;b=2;" with markers "b=" and ";", the start is found at 4, valueStart is 6 and
  // valueEnd 7, which gives "2".
  const std::size_t valueEnd = find(text, end, valueStart, ignoreCase);
  if (valueEnd == std::string_view::npos) return {};
  return std::string(text.substr(valueStart, valueEnd - valueStart));
}

}  // namespace starsail
