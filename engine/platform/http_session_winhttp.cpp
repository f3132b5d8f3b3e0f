// HttpSession with WinHTTP (which keeps no cache, so nothing of the image is written twice).
// Requests run asynchronously: each step is started and then waited for together with the
// cancel event, so a stop never waits for a silent server. WinHTTP's own time-outs tell a dead
// connection (connect) and a stalled one (receive).
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/http_session.h"

namespace starsail::engine {
namespace {

// The first conversion only measures and the second fills the string. Passing the length
// explicitly keeps a terminating zero out of the count, and empty text returns early because the
// API treats a length of zero as an error.
std::wstring wideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The same two passes in the other direction.
std::string utf8FromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// Starts unsignalled. With manual reset it stays signalled once set; otherwise a single successful
// wait consumes the signal.
class Event {
 public:
  explicit Event(bool manualReset) : handle_(CreateEventW(nullptr, manualReset, FALSE, nullptr)) {}
  ~Event() {
    if (handle_) CloseHandle(handle_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Owns one WinHTTP handle; null stands for a failed open and is not closed.
class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_) WinHttpCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

// What WinHTTP's callback reports about the request's current step.
struct Completion {
  // Resets itself, so each wait uses up one step's signal and the next step cannot mistake it for
  // its own.
  Event done{false};
  // Set once, by the last notification for the request, and never reset.
  Event closed{true};
  // The callback writes error and bytes before it signals done, and the fetching thread reads them
  // after its wait, so the event is what orders the two threads.
  DWORD error = 0;
  DWORD bytes = 0;
};

// Runs on WinHTTP's threads, so it only records the result and signals; parsing and the sink stay
// on the thread that called fetch.
void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
  auto* completion = reinterpret_cast<Completion*>(context);
  if (!completion) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      completion->error = 0;
      SetEvent(completion->done.get());
      break;
    // For a finished read the count comes in the length argument; for available data, below, it is
    // the number that info points to.
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      completion->error = 0;
      completion->bytes = length;
      SetEvent(completion->done.get());
      break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
      completion->error = 0;
      completion->bytes = *static_cast<DWORD*>(info);
      SetEvent(completion->done.get());
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      completion->error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
      SetEvent(completion->done.get());
      break;
    // The last notification for this handle: after it WinHTTP no longer uses the completion
    // record.
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      SetEvent(completion->closed.get());
      break;
    default:
      break;
  }
}

// The request handle, closed on leaving; its completion record lives until WinHTTP is done
// with it.
class AsyncRequest {
 public:
  AsyncRequest(HINTERNET connection, const wchar_t* verb, const std::wstring& path, bool secure) {
    handle_ = WinHttpOpenRequest(connection, verb, path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
    if (!handle_) return;
    // The context is set before the callback, so that onStatus finds the record from the first
    // notification on.
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&completion_);
    WinHttpSetOption(handle_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);
    // The handle notifications are needed as well as the completions: without them the closing
    // notice would not come and the destructor would wait forever.
    callbackSet_ = WinHttpSetStatusCallback(handle_, onStatus,
                                            WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                                            0) != WINHTTP_INVALID_STATUS_CALLBACK;
  }
  // Closing is asynchronous, and a late callback may still write to completion_. The members are
  // destroyed only after this body, so waiting for closed keeps the record alive long enough. With
  // no callback set there is no notice to wait for.
  ~AsyncRequest() {
    if (!handle_) return;
    WinHttpCloseHandle(handle_);
    if (callbackSet_) WaitForSingleObject(completion_.closed.get(), INFINITE);
  }
  AsyncRequest(const AsyncRequest&) = delete;
  AsyncRequest& operator=(const AsyncRequest&) = delete;

  bool usable() const { return handle_ && callbackSet_; }
  HINTERNET get() const { return handle_; }
  Completion& completion() { return completion_; }

 private:
  HINTERNET handle_ = nullptr;
  bool callbackSet_ = false;
  Completion completion_;
};

enum class Wait { completed, failed, malformed, cancelled };

// Waits for the step WinHTTP is running, or for the cancel event. The cancel event comes first:
// of several signalled handles the wait reports the lowest, and a transfer whose reads keep
// completing (data always on its way) would otherwise never see a stop.
Wait waitForStep(AsyncRequest& request, HANDLE cancelled, std::string& error) {
  const HANDLE events[] = {cancelled, request.completion().done.get()};
  // Only index 1, the finished step, goes on to the result; any other outcome of the wait ends the
  // fetch as cancelled.
  if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return Wait::cancelled;
  const DWORD code = request.completion().error;
  if (code == 0) return Wait::completed;
  error = "WinHTTP error " + std::to_string(code);
  // These two codes mean the answer or a scheme could not be understood, which is reported apart
  // from network failures.
  return code == ERROR_WINHTTP_INVALID_SERVER_RESPONSE || code == ERROR_WINHTTP_UNRECOGNIZED_SCHEME ? Wait::malformed
                                                                                                    : Wait::failed;
}

std::string rawHeaders(HINTERNET request) {
  // The first query has no buffer and fails by design, leaving the needed size here. Sizes are in
  // bytes: 200 bytes give 100 wide characters, plus one spare.
  DWORD size = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                      &size, WINHTTP_NO_HEADER_INDEX);
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  // After success the size no longer counts the terminating zero, so this cuts the text to the
  // headers alone.
  text.resize(size / sizeof(wchar_t));
  return utf8FromWide(text);
}

std::wstring requestHeaders(const FetchRequest& request) {
  std::string headers = "Accept-Encoding: identity\r\n";  // the body as stored
  // First 100 and last 199 give "bytes=100-199"; without a last it is "bytes=100-", which asks for
  // everything up to the end. With no first, no range is sent and the whole body is requested.
  if (request.first) {
    headers += "Range: bytes=" + std::to_string(*request.first) + "-";
    if (request.last) headers += std::to_string(*request.last);
    headers += "\r\n";
  }
  if (!request.referer.empty()) headers += "Referer: " + request.referer + "\r\n";
  if (!request.cookies.empty()) headers += "Cookie: " + request.cookies + "\r\n";
  return wideFromUtf8(headers);
}

constexpr DWORD kReadSize = kReceiveChunk;

}  // namespace

// WinHTTP needs no setup for the whole process, so there is nothing here that could fail.
bool transportStartup() { return true; }

void transportShutdown() {}

struct HttpSession::Impl {
  TransportSettings settings;
  InternetHandle session;
  // Allocated once and reused by every fetch of the session, so two fetches on one session must
  // not overlap.
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kReadSize);

  // The asynchronous flag on the session applies to the requests opened under it; waitForStep
  // depends on the callbacks this brings.
  explicit Impl(const TransportSettings& s)
      : settings(s),
        session(WinHttpOpen(L"StarSail-xldl/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC)) {
    if (!session.get()) return;
    // WinHTTP takes milliseconds: a setting of 15 seconds becomes 15000.
    const int connectMs = static_cast<int>(s.connectTimeout.count() * 1000);
    const int stallMs = static_cast<int>(s.stallTimeout.count() * 1000);
    // The connect time-out also covers looking up the host name, and the stall time-out covers
    // both sending and receiving.
    WinHttpSetTimeouts(session.get(), connectMs, connectMs, stallMs, stallMs);
    DWORD redirects = static_cast<DWORD>(s.maxRedirects);
    WinHttpSetOption(session.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
  }
};

HttpSession::HttpSession(const TransportSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

HttpSession::~HttpSession() = default;

FetchResult HttpSession::fetch(const FetchRequest& request, FetchSink& sink, CancelToken& cancel) {
  if (!impl_->session.get()) return FetchResult{FetchEnd::failed, "WinHTTP could not start"};
  const std::wstring url = wideFromUtf8(request.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 with a null pointer asks for a pointer into url instead of a copy, so url must
  // outlive parts.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) {
    return FetchResult{FetchEnd::failed, "not a usable address"};
  }
  // The pointers run on into the rest of the address, so each part is copied by its length.
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  // The path and the query come apart, as "/a/b" and "?x=1", and the server needs both.
  const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                            std::wstring(parts.lpszExtraInfo ? parts.lpszExtraInfo : L"", parts.dwExtraInfoLength);
  // This sends nothing yet; an unreachable server shows up at the send step.
  const InternetHandle connection(WinHttpConnect(impl_->session.get(), host.c_str(), parts.nPort, 0));
  if (!connection.get()) return FetchResult{FetchEnd::failed, "WinHTTP cannot connect"};

  // The order of these locals matters, as they are destroyed in reverse: the request closes first,
  // then the waker goes, and only then the event it signals and the connection.
  Event cancelled(true);
  const CancelToken::Waker waker(cancel, [&cancelled] { SetEvent(cancelled.get()); });
  AsyncRequest http(connection.get(), L"GET", path.empty() ? L"/" : path,
                    parts.nScheme == INTERNET_SCHEME_HTTPS);
  if (!http.usable()) return FetchResult{FetchEnd::failed, "WinHTTP cannot open the request"};

  const std::wstring headers = requestHeaders(request);
  std::string error;
  // The WinHTTP call in the argument runs before this body, so the step has been started by now.
  // If starting failed, no callback will come and waiting could hang, so the error is taken at
  // once.
  auto step = [&](BOOL started) {
    if (!started) {
      error = "WinHTTP error " + std::to_string(GetLastError());
      return Wait::failed;
    }
    return waitForStep(http, cancelled.get(), error);
  };
  auto ended = [&](Wait wait) {
    if (wait == Wait::cancelled) return FetchResult{FetchEnd::cancelled, {}};
    return FetchResult{wait == Wait::malformed ? FetchEnd::malformed : FetchEnd::failed, error};
  };

  // A header length of -1 means the text ends at its zero. Sending sets the request's context
  // again, so the same completion record must be passed here.
  Wait wait = step(WinHttpSendRequest(http.get(), headers.c_str(), static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA,
                                      0, 0, reinterpret_cast<DWORD_PTR>(&http.completion())));
  if (wait != Wait::completed) return ended(wait);
  // WinHTTP follows redirects itself within this step, so the head read next is that of the final
  // answer.
  wait = step(WinHttpReceiveResponse(http.get(), nullptr));
  if (wait != Wait::completed) return ended(wait);

  const auto head = parseHttpHead(rawHeaders(http.get()));
  if (!head) return FetchResult{FetchEnd::malformed, "not an HTTP answer"};
  // Leaving early is enough to drop the body: the request's destructor closes the transfer.
  if (!sink.onHead(*head)) return FetchResult{FetchEnd::stoppedBySink, {}};
  // Each read asks only for what has arrived. A read for more waits until its buffer is full,
  // and closing the request may wait for a pending read to end (Wine does): on a slow link a
  // stop would wait for a whole buffer to trickle in.
  for (;;) {
    wait = step(WinHttpQueryDataAvailable(http.get(), nullptr));
    if (wait != Wait::completed) return ended(wait);
    // Zero bytes available marks the end of the body.
    const DWORD available = http.completion().bytes;
    if (available == 0) return FetchResult{FetchEnd::finished, {}};
    // If more has arrived than the buffer holds, the rest stays with WinHTTP for the next round.
    wait = step(WinHttpReadData(http.get(), impl_->buffer.data(), std::min(available, kReadSize), nullptr));
    if (wait != Wait::completed) return ended(wait);
    // The read has replaced the count from the query, so this is what is really in the buffer.
    const DWORD received = http.completion().bytes;
    if (received == 0) return FetchResult{FetchEnd::finished, {}};
    // The next read overwrites the buffer, so the sink has to use or copy the bytes before it
    // returns.
    if (!sink.onData(impl_->buffer.data(), received)) return FetchResult{FetchEnd::stoppedBySink, {}};
  }
}

}  // namespace starsail::engine
