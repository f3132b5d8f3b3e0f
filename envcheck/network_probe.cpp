#include "envcheck/network_probe.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "catalogue/update_check.h"
#include "platform/http.h"
#include "platform/kit/ui_thread.h"
#include "platform/log.h"
#include "platform/ping.h"
#include "state/settings.h"

namespace starsail {

namespace {

struct PendingAnswer {
  std::mutex lock;
  std::condition_variable arrived;
  bool done = false;
  bool answered = false;
};

// True when a GET of the URL brings a body within the time-out. The request runs on a thread
// of its own that is left to finish by itself when the time-out passes first.
bool answersWithin(const std::string& url, int timeoutMs) {
  auto pending = std::make_shared<PendingAnswer>();
  std::thread([pending, url, timeoutMs] {
    const bool answered = !httpGetBytes(url, {timeoutMs, 64 * 1024}).empty();
    {
      std::lock_guard guard(pending->lock);
      pending->done = true;
      pending->answered = answered;
    }
    pending->arrived.notify_all();
  }).detach();
  std::unique_lock guard(pending->lock);
  pending->arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return pending->done; });
  return pending->answered;
}

}  // namespace

bool isNetworkReachable(int timeoutMs) {
  kit::pumpPendingInput();
  const Settings& s = settings();
  if (pingMilliseconds(s.connectivityHost, timeoutMs) >= 0) return true;
  if (answersWithin(s.catalogueBaseUrl + latestVersionPath, timeoutMs)) {
    logLine("no ICMP reply from " + s.connectivityHost + "; the catalogue server answers over HTTP");
    return true;
  }
  return false;
}

}  // namespace starsail
