// Fetches a list of pictures ahead of the loader with a few parallel requests, so that a list
// of n items costs about n / workers round trips instead of 2n, while the loader still takes
// the pictures in list order.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace starsail {

class PicturePrefetch {
 public:
  // Starts fetching every URL with at most `workers` requests at a time (at least one).
  PicturePrefetch(std::vector<std::string> urls, int workers);
  // Stops the requests not yet started and waits for the running ones.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // The bytes of picture `index` (from 0), waiting until it has been fetched; empty when the
  // fetch failed.
  std::string take(std::size_t index);

 private:
  void work();

  std::vector<std::string> urls_;
  std::vector<std::string> bytes_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
  bool stopping_ = false;
  std::mutex lock_;
  std::condition_variable fetched_;
  std::vector<std::thread> workers_;
};

}  // namespace starsail
