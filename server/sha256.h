#pragma once
// The SHA-256 digest of a whole file (OpenSSL's libcrypto).

#include <optional>
#include <string>

#include "open_file.h"

namespace starsail::server {

// Lowercase hex, as sha256sum writes it; nothing when the file cannot be read to its end.
std::optional<std::string> sha256Hex(const OpenFile& file);

}  // namespace starsail::server
