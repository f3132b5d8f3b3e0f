// The fixed 208-byte header at the start of every WIM and ESD file.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "wim/wim_description.h"
#include "wim/wim_refusal.h"

namespace starsail::wim {

inline constexpr std::size_t headerBytes = 208;

// The header of a file of `fileSize` bytes from its first 208 bytes. Refuses a file that is no
// WIM, one never finished, one part of a split set, and a header whose resources lie outside
// the file.
std::optional<WimHeader> parseHeader(std::string_view bytes, std::uint64_t fileSize, WimRefusal& why);

// A 24-byte resource header.
ResourceSpan parseResourceSpan(std::string_view bytes);

}  // namespace starsail::wim
