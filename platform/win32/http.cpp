#include "platform/http.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <cwchar>
#include <iterator>

#include "platform/win32/internet_handle.h"
#include "platform/win32/wide.h"

namespace starsail {
namespace {

// The body length a response announces; nothing when it announces none.
std::optional<unsigned long long> announcedLength(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return std::nullopt;
  wchar_t* end = nullptr;
  const unsigned long long value = std::wcstoull(text, &end, 10);
  return end != text ? std::optional(value) : std::nullopt;
}

struct UrlParts {
  std::string host;
  int port = 80;
  std::string path;
  bool secure = false;
};

std::optional<UrlParts> cutUrl(std::string_view url) {
  const std::wstring text = win32::wide(url);
  wchar_t host[256] = {}, path[2048] = {}, extra[2048] = {};
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = DWORD(std::size(host));
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = DWORD(std::size(path));
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = DWORD(std::size(extra));
  if (!InternetCrackUrlW(text.c_str(), DWORD(text.size()), 0, &parts) || !*host) return std::nullopt;
  UrlParts cut{win32::narrow(host), parts.nPort, win32::narrow(path) + win32::narrow(extra),
               parts.nScheme == INTERNET_SCHEME_HTTPS};
  if (cut.path.empty() || cut.path[0] != '/') cut.path.insert(0, "/");
  // The fragment stays with the client.
  cut.path = cut.path.substr(0, cut.path.find('#'));
  return cut;
}

}  // namespace

namespace {

// What the caller and the thread of one exchange share: the request handle, for the caller to
// close at the deadline, and the answer, for the thread to leave.
struct Exchange {
  std::atomic<HINTERNET> request = nullptr;
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  std::optional<HttpExchangeResponse> response;
  void closeRequest() {
    if (HINTERNET handle = request.exchange(nullptr)) InternetCloseHandle(handle);
  }
};

std::optional<HttpExchangeResponse> exchangeNow(const HttpExchangeRequest& request, Exchange& shared) {
  win32::InternetHandle session = win32::openInternetSession(request.agent, request.proxy, request.secure);
  if (!session) return std::nullopt;
  win32::InternetHandle connection(InternetConnectW(session.get(), win32::wide(request.host).c_str(),
                                                    INTERNET_PORT(request.port), L"", L"",
                                                    INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return std::nullopt;
  // Redirects are never followed here: the callers count them (WinINet under Wine follows a
  // Location that points to itself without end).
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (!request.keepOwnCookies) flags |= INTERNET_FLAG_NO_COOKIES;
  flags |= request.secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  HINTERNET opened = HttpOpenRequestW(connection.get(), win32::wide(request.verb).c_str(),
                                      win32::wide(request.path).c_str(), L"HTTP/1.1", nullptr, nullptr, flags, 0);
  if (!opened) return std::nullopt;
  shared.request = opened;

  const std::wstring headers = win32::wide(request.headerBlock);
  std::string body = request.body.value_or(std::string());
  // A failed send is not an error of its own: the reads below then deliver nothing.
  HttpSendRequestW(opened, headers.c_str(), DWORD(headers.size()), request.body ? body.data() : nullptr,
                   request.body ? DWORD(body.size()) : 0);
  HttpExchangeResponse response;
  response.headers = win32::rawResponseHeaders(opened);
  const auto announced = announcedLength(opened);
  const win32::BodyRead read = announced && *announced > request.maxBodyBytes
                                   ? win32::BodyRead::tooLarge
                                   : win32::readBoundedBody(opened, response.body, 16 * 1024, request.maxBodyBytes);
  if (read == win32::BodyRead::tooLarge) response.failure = HttpFailure::tooLarge;
  else if (read == win32::BodyRead::failed) response.failure = HttpFailure::unreachable;
  shared.closeRequest();
  return response;
}

}  // namespace

// The exchange runs on a thread of its own; the caller waits for it until the deadline. Then it
// closes the request handle, which ends a blocked WinINet call on Windows, and goes on with a
// time-out whatever the transport does: WinINet under Wine keeps waiting on a server that
// accepts and never answers, and that thread is left to end when it can.
std::optional<HttpExchangeResponse> httpExchange(const HttpExchangeRequest& request) {
  auto shared = std::make_shared<Exchange>();
  std::thread([shared, request] {
    std::optional<HttpExchangeResponse> response = exchangeNow(request, *shared);
    std::lock_guard guard(shared->lock);
    shared->response = std::move(response);
    shared->done = true;
    shared->finished.notify_all();
  }).detach();
  std::unique_lock guard(shared->lock);
  if (shared->finished.wait_for(guard, std::chrono::milliseconds(request.deadlineMs), [&] { return shared->done; }))
    return std::move(shared->response);
  guard.unlock();
  shared->closeRequest();
  HttpExchangeResponse response;
  response.failure = HttpFailure::timedOut;
  return response;
}

HttpAnswer httpGetOnce(std::string_view url, const HttpBounds& bounds) {
  if (!isHttpUrl(url)) return {HttpFailure::notWebAddress};
  const std::optional<UrlParts> parts = cutUrl(url);
  if (!parts) return {HttpFailure::notWebAddress};
  HttpExchangeRequest request;
  request.host = parts->host;
  request.port = parts->port;
  request.path = parts->path;
  request.secure = parts->secure;
  request.agent = "StarSail";
  request.keepOwnCookies = false;
  request.deadlineMs = bounds.deadlineMs;
  request.maxBodyBytes = bounds.maxBodyBytes;
  return answerOfExchange(httpExchange(request));
}

}  // namespace starsail
