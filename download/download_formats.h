// The texts of the download page's figures.
#pragma once
#include <cstdint>
#include <string>

namespace starsail {

// Bytes per second as whole KiB: 1500000 -> "1464 KB/S"; from 10000 KiB/s on, MiB with two
// decimals (23761920 -> "22.66 MB/S"), so a fast link reads in few digits.
std::string speedText(std::int32_t bytesPerSecond);
// Seconds as "m:ss", or "h:mm:ss" from an hour on: 192 -> "3:12", 3723 -> "1:02:03".
std::string durationText(std::int64_t seconds);
// A fraction as a percentage with two decimals: 0.4567 -> "45.67 %".
std::string percentText(float fraction);
// Bytes in MiB with two decimals: 4294967296 -> "4096.00 MB".
std::string megabytesText(std::int64_t bytes);
// The progress bar's position for a fraction, the fraction of a percent cut off: 0.4567 -> 45.
int barPosition(float fraction);

}  // namespace starsail
