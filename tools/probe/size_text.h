// Sizes as the probe prints them: "512B", "1.5KB", "60.0GB" (binary units, one decimal).
#pragma once
#include <cstdint>
#include <string>

namespace starsail::tools {

std::wstring sizeText(std::uint64_t bytes);

}  // namespace starsail::tools
