// The most memory this process has held resident (VmHWM in /proc/self/status).
#pragma once
#include <cstdint>
#include <optional>

namespace starsail::bench {

std::optional<std::uint64_t> peakResidentKib();

}  // namespace starsail::bench
