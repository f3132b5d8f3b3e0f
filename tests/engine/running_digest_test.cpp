// The digest computed while a file is written: a writer stands in for the download, landing
// pieces in any order, and tells the digest the done prefix as a download would. The reader
// checks that nothing past the prefix it was told is ever read.
#include "engine/core/running_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "util/sha256.h"

namespace starsail::engine {
namespace {

constexpr std::size_t kPiece = 64 * 1024;
constexpr std::size_t kReadSize = 16 * 1024;

std::vector<std::uint8_t> randomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  return sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A file in memory written in pieces, with the done prefix worked out as the engine does.
// A gate in the reader holds the read at a chosen offset, after it has copied the bytes, until
// the test lets it go.
class WrittenFile {
 public:
  explicit WrittenFile(std::size_t size) : bytes_(size), done_(size / kPiece, false) {}

  RunningDigest::Reader reader() {
    return [this](std::uint64_t offset, std::uint8_t* data, std::size_t size) {
      std::unique_lock lock(mutex_);
      if (offset + size > told_) outOfPrefix_ = true;
      std::memcpy(data, bytes_.data() + offset, size);  // what the disk holds now
      if (holdAt_ && offset == *holdAt_) {
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !holdAt_ || offset != *holdAt_; });
        held_ = false;
      }
      if (failAt_ && offset == *failAt_) throw std::runtime_error("read failed");
    };
  }
  // Writes piece `index` and tells `digest` the prefix.
  void land(RunningDigest& digest, std::size_t index, const std::vector<std::uint8_t>& source) {
    std::lock_guard lock(mutex_);
    std::memcpy(bytes_.data() + index * kPiece, source.data() + index * kPiece, kPiece);
    done_[index] = true;
    tell(digest);
  }
  // The piece is fetched again: no longer done, then its new bytes written, as a rewind does.
  void rewrite(RunningDigest& digest, std::size_t index, const std::vector<std::uint8_t>& source) {
    {
      std::lock_guard lock(mutex_);
      done_[index] = false;
      tell(digest);
    }
    land(digest, index, source);
  }
  void holdReadAt(std::optional<std::uint64_t> offset) {
    std::lock_guard lock(mutex_);
    holdAt_ = offset;
    changed_.notify_all();
  }
  void failReadAt(std::uint64_t offset) {
    std::lock_guard lock(mutex_);
    failAt_ = offset;
  }
  void waitForHeldRead() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return held_; });
  }
  bool readOutOfPrefix() const {
    std::lock_guard lock(mutex_);
    return outOfPrefix_;
  }

 private:
  // With mutex_ held, so that no read runs between the digest's news and the reader's.
  void tell(RunningDigest& digest) {
    std::size_t pieces = 0;
    while (pieces < done_.size() && done_[pieces]) ++pieces;
    digest.setPrefix(pieces * kPiece);
    told_ = pieces * kPiece;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> bytes_;
  std::vector<bool> done_;
  std::uint64_t told_ = 0;
  std::optional<std::uint64_t> holdAt_;
  std::optional<std::uint64_t> failAt_;
  bool held_ = false;
  bool outOfPrefix_ = false;
};

std::vector<std::size_t> shuffledPieces(std::size_t count, std::uint32_t seed) {
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  return order;
}

TEST(RunningDigest, PiecesLandingInAnyOrderGiveTheDigestOfTheWholeFile) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    const auto source = randomBytes(24 * kPiece, seed);
    WrittenFile file(source.size());
    RunningDigest digest(file.reader(), kReadSize);
    for (std::size_t index : shuffledPieces(24, seed)) file.land(digest, index, source);
    EXPECT_EQ(digest.finish(source.size()), hexOf(source)) << "seed " << seed;
    EXPECT_FALSE(file.readOutOfPrefix()) << "seed " << seed;
  }
}

// A resumed download: a new digest is told at once of the prefix done before, reads it again,
// and goes on with what lands after.
TEST(RunningDigest, AResumeReadsTheDonePrefixAgain) {
  const auto source = randomBytes(16 * kPiece, 4);
  WrittenFile file(source.size());
  {
    RunningDigest before(file.reader(), kReadSize);
    for (std::size_t index : {0u, 1u, 2u, 5u, 3u, 4u, 9u}) file.land(before, index, source);
  }  // stopped: its work is lost
  RunningDigest after(file.reader(), kReadSize);
  for (std::size_t index : {7u, 6u, 8u, 10u, 15u, 11u, 12u, 13u, 14u}) file.land(after, index, source);
  EXPECT_EQ(after.finish(source.size()), hexOf(source));
}

// Bytes hashed, or being read, when their piece is written again: the digest is that of the
// new bytes. The first piece is hashed and the read of the second is under way when both are
// rewritten.
TEST(RunningDigest, APieceWrittenAgainAfterItWasReadCountsWithItsNewBytes) {
  const auto old = randomBytes(4 * kPiece, 5);
  const auto source = randomBytes(4 * kPiece, 6);
  WrittenFile file(source.size());
  RunningDigest digest(file.reader(), kReadSize);
  file.holdReadAt(kPiece + kReadSize);
  file.land(digest, 0, old);
  file.land(digest, 1, old);
  file.waitForHeldRead();
  file.rewrite(digest, 0, source);
  file.rewrite(digest, 1, source);
  file.holdReadAt(std::nullopt);
  file.land(digest, 2, source);
  file.land(digest, 3, source);
  EXPECT_EQ(digest.finish(source.size()), hexOf(source));
  EXPECT_FALSE(file.readOutOfPrefix());
}

TEST(RunningDigest, ACancelWhileItReadsEndsItWithoutADigest) {
  const auto source = randomBytes(8 * kPiece, 7);
  WrittenFile file(source.size());
  RunningDigest digest(file.reader(), kReadSize);
  file.holdReadAt(2 * kPiece);
  for (std::size_t index = 0; index < 8; ++index) file.land(digest, index, source);
  file.waitForHeldRead();
  std::thread stopper([&] { digest.cancel(); });
  stopper.join();
  file.holdReadAt(std::nullopt);
  EXPECT_EQ(digest.finish(source.size()), std::nullopt);
}

TEST(RunningDigest, AFileThatCannotBeReadHasNoDigest) {
  const auto source = randomBytes(4 * kPiece, 8);
  WrittenFile file(source.size());
  file.failReadAt(kPiece);
  RunningDigest digest(file.reader(), kReadSize);
  for (std::size_t index = 0; index < 4; ++index) file.land(digest, index, source);
  EXPECT_EQ(digest.finish(source.size()), std::nullopt);
}

TEST(RunningDigest, AnEmptyFileHasTheDigestOfNothing) {
  WrittenFile file(0);
  RunningDigest digest(file.reader(), kReadSize);
  EXPECT_EQ(digest.finish(0), sha256Hex(""));
}

}  // namespace
}  // namespace starsail::engine
