// Small text routines over ASCII letters and blanks; every other byte is compared exactly, so
// they are safe on UTF-8 texts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

std::string lowerAscii(std::string_view text);

// The byte offset of the first `needle` in `text` from `from`, folding ASCII letters; npos when
// there is none.
std::size_t findIgnoreCase(std::string_view text, std::string_view needle, std::size_t from = 0);

// Replaces every occurrence of `needle` in any ASCII letter case by `replacement`.
std::string replaceIgnoreCase(std::string_view text, std::string_view needle, std::string_view replacement);

// Without the blanks (space, tab, CR, LF) at both ends.
std::string_view trimBlanks(std::string_view text);

// The pieces of `text` between the separators, empty pieces included ("" gives one empty piece).
std::vector<std::string> splitText(std::string_view text, std::string_view separator);

}  // namespace starsail
