#pragma once
// Percent-encoding of URL parts, byte by byte (texts are UTF-8 or raw bytes, never re-encoded).

#include <optional>
#include <string>
#include <string_view>

namespace starsail::server {

// Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) becomes "%XX" in upper-case hex,
// so a space is "%20" (never "+") and each byte of a UTF-8 character is escaped on its own.
std::string percentEncode(std::string_view bytes);

// The same for a path: the "/" separators stay as they are.
std::string percentEncodePath(std::string_view path);

// Decodes "%XX" escapes (either letter case). "+" stays a plus sign. A "%" that is not followed
// by two hex digits makes the text invalid.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace starsail::server
