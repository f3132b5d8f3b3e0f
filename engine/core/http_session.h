// One connection's HTTP client: GET requests with a byte range, redirects followed, time-outs
// for connecting and for a stalled transfer. The body is asked for as it is stored
// ("Accept-Encoding: identity"): byte ranges and sizes refer to those bytes. A session keeps its
// connection between requests when the server allows. Implemented with libcurl on Linux and
// WinHTTP on Windows.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/cancel_token.h"
#include "engine/core/http_head.h"

namespace starsail::engine {

struct FetchRequest {
  std::string url;
  std::string referer;
  std::string cookies;
  std::optional<std::uint64_t> first;  // no Range header when absent
  std::optional<std::uint64_t> last;   // inclusive; open-ended when absent
};

// Receives the final response's head, then its body. Returning false ends the transfer.
class FetchSink {
 public:
  virtual bool onHead(const HttpHead& head) = 0;
  virtual bool onData(const std::uint8_t* data, std::size_t size) = 0;

 protected:
  ~FetchSink() = default;
};

enum class FetchEnd {
  finished,       // the body ended as the server sent it
  stoppedBySink,  // the sink returned false
  cancelled,      // the cancel token fired
  failed,         // no connection, a time-out, a dropped connection, too many redirects
  malformed,      // the server's answer is not HTTP that can be read
};

// The most body bytes a transport hands to its sink at once.
constexpr std::size_t kReceiveChunk = 256 * 1024;

struct FetchResult {
  FetchEnd end = FetchEnd::failed;
  std::string error;  // for failed
};

struct TransportSettings {
  std::chrono::seconds connectTimeout{15};
  std::chrono::seconds stallTimeout{30};
  int maxRedirects = 10;
  // The socket's receive buffer, which bounds what is on its way when a transfer is cut short;
  // 0 leaves it to the system. Where the system cannot be told (WinHTTP), it keeps its own.
  std::uint32_t receiveBuffer = 0;
};

// Process-wide set-up and tear-down of the transport, around the engine's lifetime.
bool transportStartup();
void transportShutdown();

class HttpSession {
 public:
  explicit HttpSession(const TransportSettings& settings);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  FetchResult fetch(const FetchRequest& request, FetchSink& sink, CancelToken& cancel);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace starsail::engine
