// The files the test server serves and the engine settings the tests run with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/http_session.h"
#include "tests/engine/support/fault_server.h"

namespace starsail::engine::testing {

// Deterministic content of `size` bytes with validators derived from the seed.
ServedFile servedFile(std::size_t size, std::uint32_t seed);

constexpr std::size_t kMiB = 1 << 20;
constexpr unsigned kTestMaxRetries = 10;
constexpr std::size_t kTestReceiveBuffer = 128 * 1024;

// Short time-outs and pauses so that faults resolve quickly; small pieces so that a few MiB
// are split between connections (the first ones guessed as for a large file); a small receive buffer, so that what a request cut short can
// waste is small and known.
inline const std::string kTestSettings =
    "connections = 4\n"
    "connect_timeout_seconds = 2\n"
    "stall_timeout_seconds = 2\n"
    "max_retries = " + std::to_string(kTestMaxRetries) + "\n"
    "retry_delay_ms = 20\n"
    "retry_delay_max_ms = 200\n"
    "min_segment_kib = 256\n"
    "first_piece_kib = 1024\n"
    "checkpoint_ms = 100\n"
    "receive_buffer_kib = " + std::to_string(kTestReceiveBuffer / 1024) + "\n";

// The most a request that is cut short fetches for nothing: what sat in its socket (Linux
// grants twice the receive buffer asked for) and the chunk the transport was handing over,
// with a chunk to spare for the kernel's last segment. What the engine fetches again after a
// resume is bounded by the bytes missing plus this for every request it made.
constexpr std::uint64_t kInFlightPerRequest = 2 * kTestReceiveBuffer + 2 * kReceiveChunk;

}  // namespace starsail::engine::testing
