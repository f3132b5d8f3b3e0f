// The SHA-256 compression of whole 64-byte blocks, two ways: portable C++, and the x86 SHA
// instructions where the processor has them (several times faster: a large image is checked
// in a fraction of the time). Sha256 uses the second when it can.
#pragma once
#include <cstddef>
#include <cstdint>

namespace starsail {

// The 64 round constants, 16-byte aligned for the SHA instructions' loads.
extern const std::uint32_t sha256RoundConstants[64];

void sha256BlocksPortable(std::uint32_t state[8], const unsigned char* blocks, std::size_t count);

// False, doing nothing, on a processor (or a build) without the SHA instructions.
bool sha256BlocksHardware(std::uint32_t state[8], const unsigned char* blocks, std::size_t count);

}  // namespace starsail
