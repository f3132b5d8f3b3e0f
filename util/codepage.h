// UTF-8 inside the program, code page 936 (GBK) at its edges.
//
// Bytes that cannot be converted never take their neighbours with them:
//  - reading GBK, every byte that does not start a well-formed character (a stray trail byte,
//    a lead byte followed by a byte that cannot be a trail byte, 0xFF, a lead byte at the end)
//    and every well-formed pair without a Unicode mapping becomes one U+FFFD; the next byte is
//    read afresh, so an ASCII byte behind a broken lead byte (a "|" or a line feed) survives;
//  - writing GBK, every byte of malformed UTF-8 and every character GBK cannot hold becomes '?'.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

std::string fromCodePage936(std::string_view gbkBytes);
std::string toCodePage936(std::string_view utf8);

}  // namespace starsail
