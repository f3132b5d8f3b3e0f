// The UTF-8 texts of RegexObject as code points for the matcher, with the byte position of
// every code point so that match texts are cut from the original bytes, unchanged.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace starsail::regex_object {

struct CodePointText {
  std::u32string chars;
  std::vector<std::size_t> byteOffsets;  // one per code point, plus the total length
};

// Malformed bytes become one code point each (U+DC80..U+DCFF, which valid UTF-8 never yields),
// so they match "." and themselves and come back as they were.
CodePointText toCodePoints(std::string_view utf8);

}  // namespace starsail::regex_object
