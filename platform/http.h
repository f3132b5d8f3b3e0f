// The plain HTTP read of the catalogue texts, the pictures and the update files, and the one
// raw exchange the general request routine (download/http_request.h) is built on.
//
// Whatever the transport does, every request ends: our own deadline closes it when its time is
// up (a server that accepts and never answers, a body that trickles), no body is read past its
// bound, and no transport follows a redirect by itself; the GET below follows a few.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

inline constexpr int httpConnectTimeoutMs = 15000;
inline constexpr int httpSendTimeoutMs = 30000;
inline constexpr int httpReceiveTimeoutMs = 30000;

// The longest a request may take as a whole, and how many redirects a GET follows.
inline constexpr int httpDeadlineMs = 30000;
inline constexpr int httpRedirectLimit = 5;

// What one request may cost: its whole time, redirects included, and the bytes of its body.
struct HttpBounds {
  int deadlineMs = httpDeadlineMs;
  std::uint64_t maxBodyBytes = 1 << 20;
};

// Why a request gave no usable answer.
enum class HttpFailure {
  none,              // an answer arrived (whatever its status)
  unreachable,       // no connection, or the request could not be sent or read
  timedOut,          // the deadline passed
  tooLarge,          // the body is longer than its bound
  tooManyRedirects,  // more than httpRedirectLimit redirects
  notWebAddress,     // the address (or a redirect's) is not an http or https URL
};

// A short English word for the log.
std::string_view httpFailureName(HttpFailure failure);

struct HttpAnswer {
  HttpFailure failure = HttpFailure::none;
  int status = 0;        // the final answer's status code; 0 when none arrived
  std::string location;  // the Location of a redirect answer
  std::string body;      // the whole body, or empty when it was not read to its end
  bool ok() const { return failure == HttpFailure::none && status == 200; }
};

// One GET of an http or https URL within the bounds: a redirect is answered, not followed.
// Implemented by the platform.
HttpAnswer httpGetOnce(std::string_view url, const HttpBounds& bounds);

// A GET that follows up to httpRedirectLimit redirects (to web addresses only) within one
// deadline for the whole chain.
HttpAnswer httpGet(std::string_view url, const HttpBounds& bounds);

// The body of a GET answered with 200, byte for byte; empty on any failure.
std::string httpGetBytes(std::string_view url, const HttpBounds& bounds);

// Where a redirect from `from` to `location` leads: an absolute URL, or nothing when it is not
// an http or https address. A relative location keeps the scheme and host of `from`.
std::optional<std::string> redirectTarget(std::string_view from, std::string_view location);

// True for an http or https URL (the scheme in any letter case).
bool isHttpUrl(std::string_view url);

// True for the status codes of a redirect that names its target (301, 302, 303, 307, 308).
bool isHttpRedirect(int status);

// The status code of a raw response header block ("HTTP/1.1 200 OK" -> 200); 0 when unreadable.
int httpStatusOf(std::string_view headerBlock);

// The trimmed value of the first header line of that name (any letter case); empty when none.
std::string httpHeaderValue(std::string_view headerBlock, std::string_view name);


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
  bool keepOwnCookies = true;         // false: no cookie store of the transport, sent or kept
  std::string proxy;                  // "host:port"; empty for a direct connection
  int deadlineMs = httpDeadlineMs;    // the whole exchange ends by then
  std::uint64_t maxBodyBytes = 1 << 20;
};

struct HttpExchangeResponse {
  std::string headers;  // the raw block: status line and header lines, each ended by CRLF
  std::string body;     // as much as arrived; empty when the send failed
  HttpFailure failure = HttpFailure::none;  // timedOut or tooLarge when the exchange was cut
};

// Nothing when the session, the connection or the request cannot be opened. Once they are, a
// failed send or a broken read still gives an answer: whatever headers and body arrived. A
// redirect is delivered, never followed.
std::optional<HttpExchangeResponse> httpExchange(const HttpExchangeRequest& request);

// A GET answer from a raw exchange's response: its status, its Location and its body; the
// failure of the exchange, or unreachable when no header arrived or the body is not the
// length announced.
HttpAnswer answerOfExchange(std::optional<HttpExchangeResponse> response);

}  // namespace starsail
