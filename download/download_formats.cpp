#include "download/download_formats.h"

#include <cstdio>

namespace starsail {
namespace {
std::string twoDecimals(double value, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %s", value, unit);
  return text;
}
}  // namespace

std::string speedText(std::int32_t bytesPerSecond) { return std::to_string(bytesPerSecond / 1024) + " KB/S"; }

std::string percentText(float fraction) { return twoDecimals(double(fraction) * 100.0, "%"); }

std::string megabytesText(std::int64_t bytes) { return twoDecimals(double(bytes) / 1048576.0, "MB"); }

int barPosition(float fraction) { return int(double(fraction) * 100.0); }

}  // namespace starsail
