#include "util/size_text.h"

#include <cstdio>

namespace starsail {

std::string sizeText(std::uint64_t bytes) {
  // Hundredths of the shown unit, rounded half up, in integers: no binary fraction can round
  // 52.425 the wrong way.
  const std::uint64_t kilobytes = bytes / 1024;
  const std::uint64_t hundredths = (kilobytes + 5000) / 10000;
  std::string text = std::to_string(hundredths / 100);
  const unsigned fraction = unsigned(hundredths % 100);
  if (fraction != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, fraction % 10 == 0 ? ".%u" : ".%02u", fraction % 10 == 0 ? fraction / 10 : fraction);
    text += digits;
  }
  return text + "GB";
}

}  // namespace starsail
