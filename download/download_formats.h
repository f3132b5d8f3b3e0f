// The texts of the download page's figures.
#pragma once
#include <cstdint>
#include <string>

namespace starsail {

// Bytes per second as whole KiB: 1500000 -> "1464 KB/S".
std::string speedText(std::int32_t bytesPerSecond);
// A fraction as a percentage with two decimals: 0.4567 -> "45.67 %".
std::string percentText(float fraction);
// Bytes in MiB with two decimals: 4294967296 -> "4096.00 MB".
std::string megabytesText(std::int64_t bytes);
// The progress bar's position for a fraction, the fraction of a percent cut off: 0.4567 -> 45.
int barPosition(float fraction);

}  // namespace starsail
