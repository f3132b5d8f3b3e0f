// The platform's own code page 936 converter, all or nothing. util/codepage.cpp cuts texts into
// runs these can take and falls back to one character at a time where a run is refused.
// Implemented with iconv (platform/posix/codepage.cpp) and with the Win32 NLS calls
// (platform/win32/codepage.cpp).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail::codepage_backend {

// Well-formed GBK to UTF-8; nullopt when any character has no Unicode mapping.
std::optional<std::string> decode936(std::string_view gbk);

// Valid UTF-8 to GBK; nullopt when any character has no GBK form.
std::optional<std::string> encode936(std::string_view utf8);

}  // namespace starsail::codepage_backend
