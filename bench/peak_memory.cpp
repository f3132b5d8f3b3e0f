/*
 * Scans the process status for the line starting with "VmHWM:" and returns its number, or nothing
 * when no such number can be read.
 */
#include "bench/peak_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace starsail::bench {

std::optional<std::uint64_t> peakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    std::uint64_t kib = 0;
    if (fields >> kib) return kib;
  }
  return std::nullopt;
}

}  // namespace starsail::bench
