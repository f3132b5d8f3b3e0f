#include "util/size_text.h"

#include <cstdio>

namespace starsail {

namespace {

// Units of 1,024 bytes in steps of `per` (1 for KB, 1,000 for MB, 1,000,000 for GB), rounded half
// up to hundredths in integers: no binary fraction can round 52.425 the wrong way.
std::string unitText(std::uint64_t kilobytes, std::uint64_t per, const char* unit) {
  const std::uint64_t hundredths = per == 1 ? kilobytes * 100 : (kilobytes + per / 200) / (per / 100);
  std::string text = std::to_string(hundredths / 100);
  const unsigned fraction = unsigned(hundredths % 100);
  if (fraction != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, fraction % 10 == 0 ? ".%u" : ".%02u", fraction % 10 == 0 ? fraction / 10 : fraction);
    text += digits;
  }
  return text + unit;
}

}  // namespace

std::string gigabyteText(std::uint64_t bytes) { return unitText(bytes / 1024, 1'000'000, "GB"); }

std::string sizeText(std::uint64_t bytes) {
  const std::uint64_t kilobytes = bytes / 1024;
  // A size that would round up to a whole larger unit is shown in it ("1GB", not "1000MB").
  if (kilobytes >= 999'995) return unitText(kilobytes, 1'000'000, "GB");
  if (kilobytes >= 1'000) return unitText(kilobytes, 1'000, "MB");
  return unitText(kilobytes, 1, "KB");
}

}  // namespace starsail
