/*
 * Decodes UTF-16LE bytes to UTF-8 in one pass, joining surrogate pairs and giving up at the first
 * unit that cannot stand in a text.
 */
#include "wim/utf16_text.h"

#include "util/codepage_utf8.h"

namespace starsail::wim {

std::optional<std::string> utf8FromUtf16Le(std::string_view bytes) {
  if (bytes.size() % 2) return std::nullopt;
  const auto unit = [&](std::size_t i) {
    return char16_t(static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  // Trailing zeros are cut before the loop, so a zero met there lies inside the text and is an
  // error.
  std::size_t count = bytes.size() / 2;
  while (count > 0 && unit(count - 1) == 0) --count;
  std::size_t i = (count > 0 && unit(0) == 0xFEFF) ? 1 : 0;
  std::string out;
  out.reserve(count);
  for (; i < count; ++i) {
    const char16_t u = unit(i);
    if (u == 0) return std::nullopt;
    if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= count) return std::nullopt;
      const char16_t low = unit(i + 1);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
      ++i;
      continue;
    }
    appendUtf8(out, u);
  }
  return out;
}

}  // namespace starsail::wim
