// Reading UTF-8 one character at a time, telling malformed bytes apart.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace starsail {

struct Utf8Char {
  char32_t codePoint = 0;  // meaningful only when valid
  std::size_t length = 1;  // bytes taken; 1 for a malformed byte
  bool valid = false;
};

// The character that starts at byte `pos` (pos < text.size()). Overlong forms, surrogates,
// values above U+10FFFF and truncated sequences are malformed, one byte at a time.
Utf8Char readUtf8(std::string_view text, std::size_t pos);

void appendUtf8(std::string& out, char32_t codePoint);

inline constexpr std::string_view replacementCharUtf8 = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace starsail
