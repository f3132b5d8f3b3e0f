#include <gtest/gtest.h>

#include "util/sha256.h"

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
  for (int i = 0; i < 300; ++i) message += char(i * 7 + 3);
  const std::string whole = sha256Hex(message);
  Sha256 hash;
  for (std::size_t split = 0; split <= message.size(); ++split) {
    std::size_t from = 0;
    for (std::size_t piece : {split, std::size_t(1), std::size_t(63), std::size_t(64), std::size_t(65)}) {
      const std::size_t take = std::min(piece, message.size() - from);
      hash.update(std::string_view(message).substr(from, take));
      from += take;
    }
    hash.update(std::string_view(message).substr(from));
    ASSERT_EQ(hash.finishHex(), whole) << split;  // finishHex also starts the object afresh
  }
}

}  // namespace
}  // namespace starsail
