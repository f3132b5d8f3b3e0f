// UTF-16LE record fields <-> UTF-8 texts and file-system paths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace starsail::engine {

// The text of a UTF-16LE field up to its first zero character (or the field's end), as UTF-8.
// Unpaired surrogates become U+FFFD.
std::string utf8FromUtf16Field(const std::uint8_t* field, std::size_t fieldBytes);

// Writes UTF-8 text into a UTF-16LE field, zero-terminated and zero-padded; a text too long is
// cut before a whole character. Malformed UTF-8 becomes U+FFFD.
void putUtf16Field(std::uint8_t* field, std::size_t fieldBytes, std::string_view utf8);

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace starsail::engine
