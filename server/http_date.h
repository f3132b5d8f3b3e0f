#pragma once
// The date format of HTTP headers (Last-Modified): "Sun, 06 Nov 1994 08:49:37 GMT".

#include <ctime>
#include <string>

namespace starsail::server {

// Always in English and in GMT, whatever the process locale and time zone.
std::string httpDate(std::time_t when);

}  // namespace starsail::server
