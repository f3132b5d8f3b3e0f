// The files the test server serves and the engine settings the tests run with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/engine/support/fault_server.h"

namespace starsail::engine::testing {

// Deterministic content of `size` bytes with validators derived from the seed.
ServedFile servedFile(std::size_t size, std::uint32_t seed);

// Short time-outs and pauses so that faults resolve quickly; small pieces so that a few MiB
// are split between connections.
inline const std::string kTestSettings =
    "connections = 4\n"
    "connect_timeout_seconds = 2\n"
    "stall_timeout_seconds = 2\n"
    "max_retries = 10\n"
    "retry_delay_ms = 20\n"
    "retry_delay_max_ms = 200\n"
    "min_segment_kib = 256\n"
    "checkpoint_ms = 100\n";

constexpr std::size_t kMiB = 1 << 20;

}  // namespace starsail::engine::testing
