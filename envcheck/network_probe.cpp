/*
 * Tells a working server from a stopped service and from a dead network. A successful HTTP fetch
 * decides alone; the ping runs only after it fails.
 */
#include "envcheck/network_probe.h"

#include <string>

#include "catalogue/update_check.h"
#include "platform/http.h"
#include "platform/kit/ui_thread.h"
#include "platform/log.h"
#include "platform/ping.h"
#include "state/settings.h"

namespace starsail {

ServerReach probeServer(int timeoutMs) {
  kit::pumpPendingInput();
  const Settings& s = settings();
  const std::string url = s.catalogueBaseUrl + latestVersionPath;
  const HttpAnswer answer = httpGet(url, {timeoutMs, 64 * 1024});
  if (answer.ok()) {
    logLine("network check: " + url + " answered");
    return ServerReach::answers;
  }
  // No transport failure means that a reply came but was not accepted, so its status is logged
  // instead.
  const std::string why = answer.failure == HttpFailure::none ? "status " + std::to_string(answer.status)
                                                              : std::string(httpFailureName(answer.failure));
  const int reply = pingMilliseconds(s.connectivityHost, timeoutMs);
  logLine("network check: " + url + " gave no answer (" + why + "); ping of " + s.connectivityHost + ": " +
          (reply >= 0 ? std::to_string(reply) + " ms" : std::string("no reply")));
  // Zero milliseconds is a reply; only a negative number means none.
  return reply >= 0 ? ServerReach::hostOnly : ServerReach::unreachable;
}

}  // namespace starsail
