// The plain HTTP read of the catalogue texts, the pictures and the update files, and the one
// raw exchange the general request routine (download/http_request.h) is built on. Both give up
// on a server that does not connect, accept or answer within the time-outs below, so a dead
// server never hangs the program.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

inline constexpr int httpConnectTimeoutMs = 15000;
inline constexpr int httpSendTimeoutMs = 30000;
inline constexpr int httpReceiveTimeoutMs = 30000;

// The body of a GET of an http or https URL, byte for byte; empty on any failure (no answer
// within the time-outs, a status other than 200, a broken transfer). Follows redirects.
std::string httpGetBytes(std::string_view url);

// One request, sent as it is described: no header, cookie or redirect handling beyond the flags.
struct HttpExchangeRequest {
  std::string verb = "GET";           // GET, POST or HEAD
  std::string host;                   // lower case, no port
  int port = 80;
  std::string path = "/";             // path and query of the request line
  bool secure = false;                // https
  std::string agent;
  std::string headerBlock;            // request header lines joined by CRLF
  std::optional<std::string> body;    // sent with its length when present
  bool followRedirects = true;
  bool keepOwnCookies = true;         // false: no cookie store of the transport, sent or kept
  std::string proxy;                  // "host:port"; empty for a direct connection
};

struct HttpExchangeResponse {
  std::string headers;  // the raw block: status line and header lines, each ended by CRLF
  std::string body;     // as much as arrived; empty when the send failed
};

// Nothing when the session, the connection or the request cannot be opened. Once they are, a
// failed send or a broken read still gives an answer: whatever headers and body arrived.
std::optional<HttpExchangeResponse> httpExchange(const HttpExchangeRequest& request);

}  // namespace starsail
