// Cookies as a caller of httpRequest keeps them: one text of "name=value" items joined by "; ".
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// The response headers with every "Set-Cookie" header name, in any letter case, written
// "Set-Cookie".
std::string normaliseSetCookieNames(std::string_view responseHeaders);

// The values of the Set-Cookie lines (without their attributes after ";"), joined by "; ".
std::string receivedCookiesOf(std::string_view responseHeaders);

// Folds newly received cookies into `cookies`: received values win over old ones of the same
// name, a cookie set to "deleted" disappears, and exact repeats are dropped. Both texts lose
// their blanks (also the ideographic space), and both are written back. Returns `cookies`.
std::string mergeCookies(std::string& cookies, std::string& received);

}  // namespace starsail
