// UTF-8 <-> UTF-16 at the Win32 edge.
#pragma once
#include <string>
#include <string_view>

namespace starsail::win32 {

std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace starsail::win32
