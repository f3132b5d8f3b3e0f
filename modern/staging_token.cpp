#include "modern/staging_token.h"

#include <cstdint>
#include <random>

namespace starsail {

std::string newStagingToken() {
  // std::random_device reads the operating system's generator (/dev/urandom, rand_s on Windows).
  std::random_device source;
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t word = source();
    for (int j = 0; j < 8; ++j, word >>= 4) token += digits[word & 0xF];
  }
  return token;
}

}  // namespace starsail
