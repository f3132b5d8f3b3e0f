// A write that is trusted only once the file reads back as written.
#pragma once
#include <string_view>

namespace starsail {

// Writes the bytes as the whole file and reads them back; true only when they match. A file of
// that name loses its read-only, hidden and system attributes first: the DOS side marks the
// files it leaves behind so, and Windows lets no plain write replace such a file.
bool writeVerified(std::string_view path, std::string_view bytes);

// The write alone, over such a file too.
bool writeReplacing(std::string_view path, std::string_view bytes);

}  // namespace starsail
