// The description's UTF-16LE bytes as UTF-8.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail::wim {

// UTF-8 from UTF-16LE bytes: a leading byte-order mark and trailing zero characters dropped.
// Nothing for an odd length, an unpaired surrogate or a zero character inside the text: such
// bytes are not a description we can read (an encrypted one looks like that).
std::optional<std::string> utf8FromUtf16Le(std::string_view bytes);

}  // namespace starsail::wim
