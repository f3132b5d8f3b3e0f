// Profile (INI) text edited the way WritePrivateProfileString edits a file, on the file's own
// bytes: an existing key gets the new value in place, a missing key is added at the end of its
// section, a missing section is added at the end of the text. Every other line stays as it was,
// byte for byte. Section and key names compare with ASCII letter case ignored.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

// The value of the key in the section, as written after the "="; nothing when absent.
std::optional<std::string> profileValue(std::string_view text, std::string_view section, std::string_view key);

}  // namespace starsail
