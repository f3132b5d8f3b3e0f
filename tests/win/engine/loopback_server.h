// A minimal HTTP file server on 127.0.0.1 for the Windows engine test, on Winsock: serves one
// file at "/file.bin" with byte ranges (416 for one beyond the end), validators and
// "Connection: close", 404 elsewhere. It counts the ranged requests, so a test can tell the
// download was split, and can hold every transfer once a number of body bytes went out, until
// released, and can pace every body to a rate shared by all transfers (a slow link), until
// released too.
#pragma once
#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace starsail::wintest {

class LoopbackServer {
 public:
  explicit LoopbackServer(std::vector<std::uint8_t> file, std::uint64_t holdAfter = 0, std::uint64_t bytesPerSecond = 0);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(const std::string& path = "/file.bin") const;
  int rangedRequests() const { return rangedRequests_; }
  void release();

 private:
  void acceptLoop();
  void serve(SOCKET client);
  bool sendBody(SOCKET client, std::uint64_t first, std::uint64_t count);
  // With mutex_ held: waits for this piece's turn on the shared slow link; false when stopping.
  bool waitForTurn(std::unique_lock<std::mutex>& lock, std::uint64_t& n);

  std::vector<std::uint8_t> file_;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::thread acceptThread_;
  const std::uint64_t holdAfter_;
  const std::uint64_t bytesPerSecond_;
  std::chrono::steady_clock::time_point linkFreeAt_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable released_;
  std::uint64_t sent_ = 0;
  bool releasedFlag_ = false;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::atomic<int> rangedRequests_{0};
};

}  // namespace starsail::wintest
