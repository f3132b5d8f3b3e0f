#pragma once
// The two text encodings a catalogue key can arrive in: UTF-8, or the bytes of code page 936
// that the catalogue files themselves are written in.

#include <optional>
#include <string>
#include <string_view>

namespace starsail::server {

bool isValidUtf8(std::string_view bytes);

// Code page 936 bytes as UTF-8; nothing when the bytes are not valid in that code page.
std::optional<std::string> utf8FromCp936(std::string_view bytes);

}  // namespace starsail::server
