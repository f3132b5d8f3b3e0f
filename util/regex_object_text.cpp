/*
 * Decodes UTF-8 in one forward pass, noting beside each code point the byte where it began.
 */
#include "util/regex_object_text.h"

#include "util/codepage_utf8.h"

namespace starsail::regex_object {

CodePointText toCodePoints(std::string_view utf8) {
  CodePointText out;
  out.chars.reserve(utf8.size());
  out.byteOffsets.reserve(utf8.size() + 1);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Char c = readUtf8(utf8, pos);
    out.chars += c.valid ? c.codePoint : char32_t(0xDC00 + static_cast<unsigned char>(utf8[pos]));
    out.byteOffsets.push_back(pos);
    pos += c.length;
  }
  // Gives a match that ends with the text a byte position too.
  out.byteOffsets.push_back(utf8.size());
  return out;
}

}  // namespace starsail::regex_object
