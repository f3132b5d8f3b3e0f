/*
 * Hashes a byte stream that may arrive in pieces. update gathers the bytes into 64-byte blocks,
 * compress folds whole blocks into state_, and a partial block waits in pending_ for the next
 * call. finishHex sends the padding through the same update, reads the digest out of state_ and
 * resets the object. Block work is offered to the hardware routine first and goes to the portable
 * one when that declines.
 */
#include "util/sha256.h"

#include "util/sha256_blocks.h"

#include <algorithm>
#include <cstring>

namespace starsail {

alignas(16) const std::uint32_t sha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

namespace {

constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

std::uint32_t loadBigEndian(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// One round; the eight working variables keep their places and change roles instead, so a
// block of eight rounds moves no data.
inline void sha256Round(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d, std::uint32_t e,
                  std::uint32_t f, std::uint32_t g, std::uint32_t& h, std::uint32_t kw) {
  // g ^ (e & (f ^ g)) takes each bit from f where e has a 1 and from g where it has a 0.
  const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + (g ^ (e & (f ^ g))) + kw;
  const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) | (c & (a | b)));
  d += t1;
  h = t1 + t2;
}

}  // namespace

Sha256::Sha256() { reset(); }

void Sha256::reset() {
  state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  pendingSize_ = 0;
  totalBytes_ = 0;
}

void sha256BlocksPortable(std::uint32_t state[8], const unsigned char* blocks, std::size_t count) {
  std::uint32_t s[8];
  std::copy(state, state + 8, s);
  for (; count > 0; --count, blocks += 64) {
    // The message schedule is kept as a ring of 16 words, each computed just before its round.
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = loadBigEndian(blocks + 4 * i);
    std::uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
    const auto word = [&w](int i) -> std::uint32_t {
      if (i < 16) return w[i];
      std::uint32_t& slot = w[i & 15];
      const std::uint32_t x = w[(i - 15) & 15], y = w[(i - 2) & 15];
      // slot still holds the word of sixteen rounds earlier, so += brings it into the sum. For i =
      // 16 that sum is w[0], the mixed w[1], w[9] and the mixed w[14].
      slot += (rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3)) + w[(i - 7) & 15] + (rotr(y, 17) ^ rotr(y, 19) ^ (y >> 10));
      return slot;
    };
#pragma GCC unroll 8
    for (int i = 0; i < 64; i += 8) {
      // The arguments shift one place per line, and after eight lines the names match their roles
      // again. word overwrites the ring, so it must be called once for each index, in rising
      // order.
      sha256Round(a, b, c, d, e, f, g, h, sha256RoundConstants[i] + word(i));
      sha256Round(h, a, b, c, d, e, f, g, sha256RoundConstants[i + 1] + word(i + 1));
      sha256Round(g, h, a, b, c, d, e, f, sha256RoundConstants[i + 2] + word(i + 2));
      sha256Round(f, g, h, a, b, c, d, e, sha256RoundConstants[i + 3] + word(i + 3));
      sha256Round(e, f, g, h, a, b, c, d, sha256RoundConstants[i + 4] + word(i + 4));
      sha256Round(d, e, f, g, h, a, b, c, sha256RoundConstants[i + 5] + word(i + 5));
      sha256Round(c, d, e, f, g, h, a, b, sha256RoundConstants[i + 6] + word(i + 6));
      sha256Round(b, c, d, e, f, g, h, a, sha256RoundConstants[i + 7] + word(i + 7));
    }
    s[0] += a, s[1] += b, s[2] += c, s[3] += d, s[4] += e, s[5] += f, s[6] += g, s[7] += h;
  }
  std::copy(s, s + 8, state);
}

void Sha256::compress(const unsigned char* blocks, std::size_t count) {
  // A false return leaves the state untouched, so the portable routine can start from it.
  if (count == 0 || sha256BlocksHardware(state_.data(), blocks, count)) return;
  sha256BlocksPortable(state_.data(), blocks, count);
}

void Sha256::update(std::string_view bytes) {
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  totalBytes_ += size;
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(size, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, data, take);
    pendingSize_ += take;
    data += take;
    size -= take;
    // Still short of a full block: the input is already in pending_, and going on to the tail copy
    // below would lose count of it.
    if (pendingSize_ < pending_.size()) return;
    compress(pending_.data(), 1);
    pendingSize_ = 0;
  }
  // With 10 bytes pending, an update of 100 spends 54 on filling that block and keeps the other 46
  // here.
  compress(data, size / 64);
  pendingSize_ = size % 64;
  std::memcpy(pending_.data(), data + size - pendingSize_, pendingSize_);
}

std::string Sha256::finishHex() {
  // Taken first, because the update below adds the padding to totalBytes_ as well.
  const std::uint64_t bits = totalBytes_ * 8;
  unsigned char tail[128] = {0x80};
  // The 0x80 byte and the zeros must end 8 bytes short of a block boundary. With 3 bytes pending,
  // padding is 53 and 3 + 53 + 8 = 64; with 60 pending the length no longer fits that block, so
  // padding is 60 and the total 128.
  const std::size_t padding = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
  for (int i = 0; i < 8; ++i) tail[padding + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  update(std::string_view(reinterpret_cast<const char*>(tail), padding + 8));
  std::string hex;
  constexpr std::string_view digits = "0123456789abcdef";
  for (std::uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(word >> shift) & 15];
  }
  reset();
  return hex;
}

std::string sha256Hex(std::string_view bytes) {
  Sha256 hash;
  hash.update(bytes);
  return hash.finishHex();
}

}  // namespace starsail
