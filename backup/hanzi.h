// GBK hanzi in paths. The DOS side of a backup or restore reads plain names only, so a path with
// a Chinese character is refused before anything is staged.
#pragma once
#include <string_view>

namespace starsail {

struct HanziCount {
  int count = 0;
  bool found = false;  // count is above 0
};

// The GBK hanzi in a text (UTF-8; counted over its code page 936 bytes, line by line, a byte of
// 0x80 or above taken with the next one as a pair). Full-width punctuation is not counted.
HanziCount countHanzi(std::string_view text);

// True when the two code page 936 bytes form a GBK hanzi: b1 0x81-0xA0 with b2 0x40-0xFE,
// b1 0xAA-0xFE with b2 0x40-0xA0, or b1 0xB0-0xF7 with b2 0xA1-0xFE.
bool isHanzi(std::string_view gbkBytes);

}  // namespace starsail
