#include "tools/probe/size_text.h"

#include <array>

namespace starsail::tools {

std::wstring sizeText(std::uint64_t bytes) {
  static constexpr std::array<const wchar_t*, 6> units = {L"B", L"KB", L"MB", L"GB", L"TB", L"PB"};
  if (bytes < 1024) return std::to_wstring(bytes) + units[0];

  // The largest unit that leaves a whole part of at least 1; when rounding to one decimal
  // reaches 1024.0, the next unit up reads better ("1.0GB", not "1024.0MB").
  std::size_t unitIndex = 1;
  std::uint64_t unit = 1024;
  while (unitIndex + 1 < units.size() && bytes / unit >= 1024) {
    unit *= 1024;
    ++unitIndex;
  }
  for (;;) {
    std::uint64_t whole = bytes / unit;
    std::uint64_t tenths = (bytes % unit * 10 + unit / 2) / unit;  // remainder < 2^60: no overflow
    if (tenths == 10) {
      ++whole;
      tenths = 0;
    }
    if (whole >= 1024 && unitIndex + 1 < units.size()) {
      unit *= 1024;
      ++unitIndex;
      continue;
    }
    return std::to_wstring(whole) + L"." + std::to_wstring(tenths) + units[unitIndex];
  }
}

}  // namespace starsail::tools
