/*
 * Finds Chinese characters by converting the text to code page 936 and walking its bytes, one step
 * for a single byte and two for a pair, which isHanzi then sorts by range.
 */
#include "backup/hanzi.h"

#include <string>

#include "util/codepage.h"

namespace starsail {

bool isHanzi(std::string_view gbkBytes) {
  if (gbkBytes.size() != 2) return false;
  const unsigned b1 = static_cast<unsigned char>(gbkBytes[0]), b2 = static_cast<unsigned char>(gbkBytes[1]);
  return (b1 >= 0x81 && b1 <= 0xA0 && b2 >= 0x40 && b2 <= 0xFE) ||
         (b1 >= 0xAA && b1 <= 0xFE && b2 >= 0x40 && b2 <= 0xA0) ||
         (b1 >= 0xB0 && b1 <= 0xF7 && b2 >= 0xA1 && b2 <= 0xFE);
}

HanziCount countHanzi(std::string_view text) {
  const std::string bytes = toCodePage936(text);
  HanziCount result;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const unsigned char b = static_cast<unsigned char>(bytes[at]);
    // A pair never spans a line break: a line ends at CR or LF.
    if (b < 0x80 || at + 1 >= bytes.size() || bytes[at + 1] == '\r' || bytes[at + 1] == '\n') {
      ++at;
      continue;
    }
    if (isHanzi(std::string_view(bytes).substr(at, 2))) ++result.count;
    // Both bytes are skipped even when uncounted, as with A3 AC, or the second would be taken as a
    // new lead byte.
    at += 2;
  }
  result.found = result.count > 0;
  return result;
}

}  // namespace starsail
