/*
 * Copies the replacement byte by byte and, at each "$", lets the next character decide what goes
 * in instead. A recognised form consumes its extra characters; for an unrecognised one just the
 * "$" is emitted and what follows is read as ordinary text.
 */
#include "util/regex_object_replace.h"

#include "util/regex_object_matcher.h"

namespace starsail::regex_object {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string expandReplacement(std::string_view replacement, std::string_view subject,
                              const std::vector<std::size_t>& bounds) {
  // The first pair is the whole match, so bounds needs at least that pair; each further pair
  // counts as a group.
  const std::size_t groups = bounds.size() / 2 - 1;
  const auto group = [&](std::size_t n) -> std::string_view {
    const std::size_t start = bounds[2 * n], end = bounds[2 * n + 1];
    if (start == unset || end == unset) return {};
    return subject.substr(start, end - start);
  };

  std::string out;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
    if (c != '$' || next == '\0') {
      out += c;
      continue;
    }
    if (next == '$') {
      out += '$';
    } else if (next == '&') {
      out += group(0);
    } else if (next == '`') {
      out += subject.substr(0, bounds[0]);
    } else if (next == '\'') {
      out += subject.substr(bounds[1]);
    } else if (isDigit(next) && next != '0') {
      std::size_t n = std::size_t(next - '0');
      const char third = i + 2 < replacement.size() ? replacement[i + 2] : '\0';
      // With 12 groups "$12" is group 12; with 3 groups it is group 1 followed by a plain "2".
      if (isDigit(third) && n * 10 + std::size_t(third - '0') <= groups) {  // two digits when such a group exists
        n = n * 10 + std::size_t(third - '0');
        ++i;
      }
      if (n > groups) {
        out += c;
        continue;
      }
      out += group(n);
    } else {
      out += c;
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace starsail::regex_object
