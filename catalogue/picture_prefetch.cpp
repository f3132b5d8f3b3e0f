/*
 * Worker threads started by the constructor claim the next index under the lock, download, store
 * the bytes and wake `take`, which waits for the one index it was asked for.
 */
#include "catalogue/picture_prefetch.h"

#include <algorithm>

#include "platform/http.h"

namespace starsail {

PicturePrefetch::PicturePrefetch(std::vector<std::string> urls, int workers)
    : urls_(std::move(urls)), bytes_(urls_.size()), done_(urls_.size(), false) {
  const std::size_t count = std::min<std::size_t>(std::size_t(std::max(workers, 1)), urls_.size());
  for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

PicturePrefetch::~PicturePrefetch() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  for (std::thread& t : workers_) t.join();
}

void PicturePrefetch::work() {
  for (;;) {
    std::size_t index;
    {
      std::lock_guard guard(lock_);
      if (stopping_ || next_ == urls_.size()) return;
      index = next_++;
    }
    // Runs without the lock, or the downloads would go one by one; `urls_` does not change once
    // the threads run.
    std::string bytes = httpGetBytes(urls_[index]);
    {
      std::lock_guard guard(lock_);
      bytes_[index] = std::move(bytes);
      done_[index] = true;
    }
    fetched_.notify_all();
  }
}

std::string PicturePrefetch::take(std::size_t index) {
  std::unique_lock guard(lock_);
  if (index >= urls_.size()) return {};
  fetched_.wait(guard, [&] { return bool(done_[index]); });
  // Moves the bytes out, so take each index once: `done_` stays set and a second call would not
  // wait.
  return std::move(bytes_[index]);
}

}  // namespace starsail
