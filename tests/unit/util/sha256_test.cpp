/*
 * Known digests fix what sha256Hex must return; its result for one 300-byte message then serves as
 * the reference for a Sha256 object fed in pieces. The last test works a level lower, on whole
 * 64-byte blocks and a bare eight-word state. It compares the two block routines only with each
 * other, so the known digests remain the check on the values themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "util/sha256.h"
#include "util/sha256_blocks.h"

namespace starsail {
namespace {

TEST(Sha256, KnownVectors) {
  struct Case {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256Hex(c.message), c.digest) << c.message.size();
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string message;
  // Since 7 is odd, the first 256 bytes all differ, so a lost or swapped byte changes the message.
  for (int i = 0; i < 300; ++i) message += char(i * 7 + 3);
  const std::string whole = sha256Hex(message);
  Sha256 hash;
  for (std::size_t split = 0; split <= message.size(); ++split) {
    std::size_t from = 0;
    // A split of 10 cuts at 10, 11, 74, 138 and 203, and the last update takes the remaining 97
    // bytes.
    for (std::size_t piece : {split, std::size_t(1), std::size_t(63), std::size_t(64), std::size_t(65)}) {
      // Once the message is used up this gives 0, so empty updates are covered too.
      const std::size_t take = std::min(piece, message.size() - from);
      hash.update(std::string_view(message).substr(from, take));
      from += take;
    }
    hash.update(std::string_view(message).substr(from));
    ASSERT_EQ(hash.finishHex(), whole) << split;  // finishHex also starts the object afresh
  }
}

// The processor's SHA instructions and the portable rounds give the same state for any blocks,
// one at a time or many in a row.
TEST(Sha256, TheProcessorsInstructionsAgreeWithThePortableRounds) {
  std::array<std::uint32_t, 8> probe{};
  const unsigned char block[64] = {};
  if (!sha256BlocksHardware(probe.data(), block, 1)) GTEST_SKIP() << "this processor has no SHA instructions";
  // The fixed seed makes a failing count repeatable.
  std::mt19937 random(9);
  std::vector<unsigned char> blocks(64 * 40);
  for (auto& b : blocks) b = static_cast<unsigned char>(random());
  for (std::size_t count : {1u, 2u, 3u, 17u, 40u}) {
    std::array<std::uint32_t, 8> portable{}, hardware{};
    for (std::size_t i = 0; i < 8; ++i) portable[i] = hardware[i] = static_cast<std::uint32_t>(random());
    sha256BlocksPortable(portable.data(), blocks.data(), count);
    ASSERT_TRUE(sha256BlocksHardware(hardware.data(), blocks.data(), count));
    EXPECT_EQ(hardware, portable) << count << " blocks";
  }
}

}  // namespace
}  // namespace starsail
