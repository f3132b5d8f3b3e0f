// SHA-256 (FIPS 180-4), for checking a downloaded image against the digest its server publishes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace starsail {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest as 64 lower-case hex digits; the object starts afresh afterwards.
  std::string finishHex();

 private:
  void compress(const unsigned char* blocks, std::size_t count);
  void reset();

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_;
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

std::string sha256Hex(std::string_view bytes);

}  // namespace starsail
