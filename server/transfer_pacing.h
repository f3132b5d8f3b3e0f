#pragma once
// Slow or broken links on demand, for trying a client against them: a rate shared by every
// response the server sends, and one connection dropped part way through a file.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace starsail::server {

class TransferPacing {
 public:
  // rateBytesPerSecond 0: no limit. dropOnceAt: the first response that would send the byte at
  // this file offset ends its connection just before it.
  TransferPacing(std::uint64_t rateBytesPerSecond, std::optional<std::uint64_t> dropOnceAt);

  // How many of the wanted bytes at this file offset to send now: a rate keeps the pieces small
  // so a pause is felt at once; 0 when the connection is to be dropped here.
  std::size_t allowance(std::uint64_t offset, std::size_t wanted);
  // Waits until the shared rate allows these bytes to go out.
  void pace(std::size_t bytes);

 private:
  const std::uint64_t rate_;
  const std::optional<std::uint64_t> dropAt_;
  std::mutex mutex_;
  bool dropped_ = false;
  std::chrono::steady_clock::time_point nextFree_{};
};

}  // namespace starsail::server
