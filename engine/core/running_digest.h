// The SHA-256 of a download, computed while it downloads. A thread of its own reads the file
// from its start as far as the bytes are known to be on disk and feeds them to the hash, so
// that once the last byte is written only the last few pieces remain to be read. It reads
// nothing beyond the done prefix it is told, and a prefix that moves back (bytes about to be
// written again) voids what was read from there: the digest is always that of the bytes the
// file holds at the end. Memory: one read buffer. The thread runs at the lowest ordinary
// priority: where the processors are the limit, the transfers go first.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "util/sha256.h"

namespace starsail::engine {

class RunningDigest {
 public:
  // Reads exactly `size` bytes at `offset` of the file; throws when it cannot.
  using Reader = std::function<void(std::uint64_t offset, std::uint8_t* data, std::size_t size)>;

  explicit RunningDigest(Reader reader, std::size_t readSize = 1u << 20);
  ~RunningDigest();  // cancels and waits for the thread
  RunningDigest(const RunningDigest&) = delete;
  RunningDigest& operator=(const RunningDigest&) = delete;

  // The first `bytes` of the file are on disk. Called before any byte below a lower prefix
  // than the last one is written again.
  void setPrefix(std::uint64_t bytes);
  // Waits until the first `size` bytes are hashed, then ends the thread: no read follows.
  // The digest as 64 lower-case hex digits; empty when cancelled or a read failed.
  std::optional<std::string> finish(std::uint64_t size);
  // Any thread: ends the work soon, without a digest.
  void cancel();
  std::uint64_t hashed() const;

 private:
  void work();
  void stopThread();

  const Reader reader_;
  std::vector<std::uint8_t> buffer_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t prefix_ = 0;      // on disk from the start
  std::uint64_t hashed_ = 0;      // fed to hash_
  std::uint64_t readingEnd_ = 0;  // the end of the read in flight, else hashed_
  std::uint64_t epoch_ = 0;       // moves on when hashed or read bytes are to be written again
  bool restart_ = false;          // hash_ starts afresh at its next step
  bool cancelled_ = false;
  bool failed_ = false;
  bool done_ = false;             // finish() has its digest: the thread ends
  Sha256 hash_;                   // the thread's alone
  std::thread thread_;
};

}  // namespace starsail::engine
