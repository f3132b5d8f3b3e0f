/*
 * Spreads the downloads over several threads that draw indexes from one shared counter until the
 * list runs out.
 */
#include "catalogue/picture_fetch.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "catalogue/server_text.h"
#include "platform/http.h"

namespace starsail {

void fetchPictures(const std::vector<std::string>& urls, int workers,
                   const std::function<void(std::size_t index, std::string bytes)>& arrived) {
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t index = next++; index < urls.size(); index = next++) arrived(index, httpGetBytes(urls[index], pictureBounds));
  };
  const std::size_t count = std::min<std::size_t>(std::size_t(std::max(workers, 1)), urls.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < count; ++i) threads.emplace_back(work);
  // The calling thread is a worker too, so 6 workers start only 5 threads; `arrived` can therefore
  // run on several threads at once and must do its own locking.
  if (count > 0) work();
  for (std::thread& t : threads) t.join();
}

}  // namespace starsail
