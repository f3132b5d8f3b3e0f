// The shell's "open" verb.
#pragma once
#include <string_view>

namespace starsail {

// Asks the shell to open a URL, document or program, shown normally; the result is ignored.
void shellOpen(std::string_view target);

}  // namespace starsail
