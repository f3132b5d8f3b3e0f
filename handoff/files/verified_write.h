// A write that is trusted only once the file reads back as written.
#pragma once
#include <string_view>

namespace starsail {

// Writes the bytes as the whole file and reads them back; true only when they match.
bool writeVerified(std::string_view path, std::string_view bytes);

}  // namespace starsail
