/*
 * Formats download figures as display text, in units of 1024 and 1048576 bytes. Speed and duration
 * treat negative input as zero, while the other figures are taken as given.
 */
#include "download/download_formats.h"

#include <algorithm>
#include <cstdio>

namespace starsail {
namespace {
std::string twoDecimals(double value, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %s", value, unit);
  return text;
}
}  // namespace

std::string speedText(std::int32_t bytesPerSecond) {
  const std::int32_t kib = bytesPerSecond / 1024;
  // The limit is tested on whole KiB: 10239999 bytes give 9999 and stay in KB/S, 10240000 give
  // 10000 and become "9.77 MB/S".
  if (kib < 10000) return std::to_string(std::max(kib, 0)) + " KB/S";
  return twoDecimals(double(bytesPerSecond) / 1048576.0, "MB/S");
}

std::string durationText(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  char text[32];
  if (seconds < 3600) std::snprintf(text, sizeof text, "%d:%02d", int(seconds / 60), int(seconds % 60));
  else std::snprintf(text, sizeof text, "%lld:%02d:%02d", (long long)(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  return text;
}

std::string percentText(float fraction) { return twoDecimals(double(fraction) * 100.0, "%"); }

std::string megabytesText(std::int64_t bytes) { return twoDecimals(double(bytes) / 1048576.0, "MB"); }

// The cast cuts toward zero, so 0.999 gives 99 and the bar is not full before the fraction reaches
// 1.
int barPosition(float fraction) { return int(double(fraction) * 100.0); }

}  // namespace starsail
