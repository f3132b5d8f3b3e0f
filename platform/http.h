// The plain HTTP read of the catalogue texts, the pictures and the update files. The general
// request routine with headers and cookies (download/) is built on the transport of this layer.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// The body of a GET of an http or https URL, byte for byte; empty on any failure (no answer
// within the time-outs, a status other than 200, a broken transfer). Follows redirects.
std::string httpGetBytes(std::string_view url);

}  // namespace starsail
