// The fake machine's real-network mode: the two HTTP routines over libcurl, with the same
// time-outs and the same answers as the Windows build gives.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace starsail::fake {

std::string curlGetBytes(std::string_view url);
std::optional<HttpExchangeResponse> curlExchange(const HttpExchangeRequest& request);

}  // namespace starsail::fake
