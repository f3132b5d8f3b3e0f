// The fake machine's real-network mode: the two HTTP routines over libcurl, ended by the same
// deadline and bounds as the Windows build's, redirects delivered and not followed.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace starsail::fake {

HttpAnswer curlGetOnce(std::string_view url, const HttpBounds& bounds);
std::optional<HttpExchangeResponse> curlExchange(const HttpExchangeRequest& request);

}  // namespace starsail::fake
