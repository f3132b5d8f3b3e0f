// The header block httpRequest sends, completed from what the caller gave.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

inline constexpr std::string_view defaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The value of a "User-Agent:" line of the caller's headers (name in any letter case), trimmed;
// the default agent when there is none.
std::string agentOf(std::string_view extraHeaders);

// The caller's header lines with the defaults each added unless the caller named that header
// (name searched exactly): Accept, Referer (the request's own URL), Accept-Language and
// Content-Type, then the Cookie line when there are cookies. Lines are joined by CRLF.
std::string completedHeaderBlock(std::string_view extraHeaders, std::string_view url, std::string_view cookies);

}  // namespace starsail
