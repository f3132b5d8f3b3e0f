// HttpSession with libcurl. Each session drives one easy handle through its own multi handle,
// so that a transfer blocked on a silent server wakes at once when it is cancelled
// (curl_multi_wakeup) instead of at its next time-out.
#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/http_session.h"

namespace starsail::engine {
namespace {

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Statuses after which curl, told to follow redirects, makes another request.
bool isFollowedRedirect(const HttpHead& head) {
  const int s = head.status;
  return (s == 301 || s == 302 || s == 303 || s == 307 || s == 308) && !head.location.empty();
}

using Clock = std::chrono::steady_clock;

// The state of one transfer, seen by curl's callbacks.
struct Transfer {
  FetchSink& sink;
  std::string headText;
  bool headDelivered = false;
  bool stoppedBySink = false;
  bool malformed = false;  // a head that is not HTTP
  Clock::time_point lastByte = Clock::now();  // for telling a stalled connection
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  t.lastByte = Clock::now();
  const std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) t.headText.clear();  // each response of a redirect chain starts anew
  t.headText.append(line);
  if (line != "\r\n" && line != "\n") return bytes;
  const auto head = parseHttpHead(t.headText);
  if (!head) {
    t.malformed = true;
    return 0;  // not HTTP: fail the transfer
  }
  if (head->status < 200 || isFollowedRedirect(*head)) return bytes;
  t.headDelivered = true;
  if (!t.sink.onHead(*head)) {
    t.stoppedBySink = true;
    return 0;
  }
  return bytes;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  t.lastByte = Clock::now();
  if (!t.headDelivered) return bytes;
  if (!t.sink.onData(reinterpret_cast<const std::uint8_t*>(data), bytes)) {
    t.stoppedBySink = true;
    return 0;
  }
  return bytes;
}

// Answers curl refuses to read as HTTP.
bool isMalformedAnswer(CURLcode code) {
  return code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_BAD_CONTENT_ENCODING;
}

int setReceiveBuffer(void* user, curl_socket_t socket, curlsocktype purpose) {
  const int size = static_cast<int>(*static_cast<const std::uint32_t*>(user));
  if (purpose == CURLSOCKTYPE_IPCXN && size > 0) setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  return CURL_SOCKOPT_OK;
}

std::string rangeText(const FetchRequest& request) {
  std::string text = std::to_string(*request.first) + "-";
  if (request.last) text += std::to_string(*request.last);
  return text;
}

}  // namespace

bool transportStartup() { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

void transportShutdown() { curl_global_cleanup(); }

struct HttpSession::Impl {
  TransportSettings settings;
  std::unique_ptr<CURLM, MultiCleanup> multi{curl_multi_init()};
  std::unique_ptr<CURL, EasyCleanup> easy{curl_easy_init()};
  // The body as stored: ranges and sizes refer to those bytes.
  std::unique_ptr<curl_slist, ListCleanup> headers{curl_slist_append(nullptr, "Accept-Encoding: identity")};

  void configure(const FetchRequest& request, Transfer& transfer, const std::string& range) {
    CURL* e = easy.get();
    curl_easy_reset(e);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, static_cast<long>(kReceiveChunk));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "StarSail-xldl/1.0");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, setReceiveBuffer);
    curl_easy_setopt(e, CURLOPT_SOCKOPTDATA, &settings.receiveBuffer);
    if (!request.referer.empty()) curl_easy_setopt(e, CURLOPT_REFERER, request.referer.c_str());
    if (!request.cookies.empty()) curl_easy_setopt(e, CURLOPT_COOKIE, request.cookies.c_str());
    if (request.first) curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  }
};

HttpSession::HttpSession(const TransportSettings& settings) : impl_(std::make_unique<Impl>()) {
  impl_->settings = settings;
}

HttpSession::~HttpSession() = default;

FetchResult HttpSession::fetch(const FetchRequest& request, FetchSink& sink, CancelToken& cancel) {
  if (!impl_->multi || !impl_->easy || !impl_->headers) return FetchResult{FetchEnd::failed, "libcurl could not start"};
  Transfer transfer{sink};
  const std::string range = request.first ? rangeText(request) : std::string();
  impl_->configure(request, transfer, range);
  CURLM* multi = impl_->multi.get();
  curl_multi_add_handle(multi, impl_->easy.get());

  bool cancelled = false;
  bool stalled = false;
  {
    CancelToken::Waker waker(cancel, [multi] { curl_multi_wakeup(multi); });
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (running == 0) break;
      if (cancel.cancelled()) {
        cancelled = true;
        break;
      }
      // Nothing received for the stall time-out (not even a head): the connection is dead.
      const auto silentFor = Clock::now() - transfer.lastByte;
      if (silentFor >= impl_->settings.stallTimeout) {
        stalled = true;
        break;
      }
      const auto untilStalled = std::chrono::ceil<std::chrono::milliseconds>(impl_->settings.stallTimeout - silentFor);
      // Returns on socket activity, on curl's own timers (the connect time-out), on a wake-up,
      // or when the connection would count as stalled.
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<std::int64_t>(untilStalled.count(), 1000)), nullptr);
      if (cancel.cancelled()) {
        cancelled = true;
        break;
      }
    }
  }

  CURLcode code = CURLE_FAILED_INIT;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  curl_multi_remove_handle(multi, impl_->easy.get());

  if (cancelled) return FetchResult{FetchEnd::cancelled, {}};
  if (stalled) return FetchResult{FetchEnd::failed, "no data within the stall time-out"};
  if (transfer.stoppedBySink) return FetchResult{FetchEnd::stoppedBySink, {}};
  if (code == CURLE_OK) return FetchResult{FetchEnd::finished, {}};
  if (transfer.malformed || isMalformedAnswer(code)) return FetchResult{FetchEnd::malformed, curl_easy_strerror(code)};
  return FetchResult{FetchEnd::failed, curl_easy_strerror(code)};
}

}  // namespace starsail::engine
