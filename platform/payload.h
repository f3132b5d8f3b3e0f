// The payloads the program carries (tools, the engine archive, the hand-off files, pictures),
// each a read-only byte block known by its file name.
#pragma once
#include <string_view>

namespace starsail {

// The bytes of a payload; empty when the build carries none of that name.
std::string_view payload(std::string_view name);

}  // namespace starsail
