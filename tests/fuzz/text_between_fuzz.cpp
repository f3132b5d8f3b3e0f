// libFuzzer target: textBetween on any input returns a piece of the text and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/text_between.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The input is the opening text, \x01, the closing text, \x01, one start byte, then the text to
  // search. In "ab\x01c\x01\x05xyz" a is 2, b is 4, the start is 5 and the text is "xyz".
  const size_t a = input.find('\x01'), b = input.find('\x01', a == std::string_view::npos ? a : a + 1);
  if (a == std::string_view::npos || b == std::string_view::npos || b + 1 >= input.size()) return 0;
  // Read as signed, so starts from -128 to 127 are tried; its lowest bit also serves as the last
  // argument.
  const int start = static_cast<signed char>(input[b + 1]);
  std::string_view text = input.substr(b + 2);
  const std::string cut = starsail::textBetween(text, input.substr(0, a), input.substr(a + 1, b - a - 1), start, start & 1);
  if (text.find(cut) == std::string_view::npos) __builtin_trap();
  return 0;
}
