#pragma once
// A minimal HTTP/1.1 client for the tests: sends the request target exactly as given (no
// normalising, no escaping) and hands back the raw header block the way a Windows client reads
// it, so the tests see the bytes a real client sees.

#include <map>
#include <string>
#include <string_view>

namespace starsail::server::testing {

struct HttpAnswer {
  int status = 0;
  std::string headerBlock;  // every header line, each ending in "\r\n", status line excluded
  std::string body;

  // The value of the first header of that name (any letter case), or "".
  std::string header(std::string_view name) const;
};

// method and target go into the request line unchanged; extraHeaders are complete lines
// ("Range: bytes=0-9\r\n"). A Host header naming the port is sent unless extraHeaders has one.
HttpAnswer request(int port, std::string_view method, std::string_view target,
                   std::string_view extraHeaders = {});

}  // namespace starsail::server::testing
