/*
 * Runs single HTTP transfers through libcurl and reports how they ended. Both entry points keep a
 * Transfer on their own stack, have newHandle wire curl's callbacks to it, and pass the pair to
 * perform. The callbacks fill the Transfer and stop curl when the body outgrows its bound or the
 * deadline has set the expired flag. perform then reads those flags to name the failure, so the
 * Transfer has to outlive the curl call.
 */
#include "tests/fakes/curl_http.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>

#include "platform/shared/request_deadline.h"

namespace starsail::fake {
namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// What one transfer collects, and the flags that end it early.
struct Transfer {
  std::string headers;
  std::string body;
  // Left at 0 it refuses any body that is not empty, so it is set before the transfer starts.
  std::uint64_t maxBody = 0;
  bool tooLarge = false;
  // Atomic so that the deadline may set it from another thread while curl's callback reads it.
  std::atomic<bool> expired = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
  auto* transfer = static_cast<Transfer*>(out);
  // A piece that would cross the bound is dropped whole: with a bound of 10 and 8 bytes held, 2
  // more fit, but 3 more end the transfer with the body still at 8.
  if (transfer->body.size() + size * count > transfer->maxBody) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer
  }
  transfer->body.append(data, size * count);
  return size * count;
}

std::size_t appendHeaderLine(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<Transfer*>(out)->headers.append(data, size * count);
  return size * count;
}

// Called by curl at least once a second, even while nothing arrives: our deadline ends it.
int checkDeadline(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Any value but 0 makes curl abort, and curl_easy_perform then returns an error.
  return static_cast<Transfer*>(transfer)->expired ? 1 : 0;
}

CurlHandle newHandle(const std::string& url, Transfer& transfer) {
  // A static, so curl's global setup runs once per process; if it failed, every later call gets no
  // handle either.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return nullptr;
  CurlHandle curl(curl_easy_init());
  if (!curl) return nullptr;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Keeps curl from using signals for its timeouts, which do not mix with several threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, long(httpConnectTimeoutMs));
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, appendHeaderLine);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  // curl's progress reports are off by default, and without them checkDeadline would not be
  // called.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, checkDeadline);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
  return curl;
}

// Runs the transfer under the deadline; the response with the failure that cut it, if any.
HttpExchangeResponse perform(CURL* curl, Transfer& transfer, int deadlineMs) {
  CURLcode result;
  {
    // The inner block ends the deadline before the flags are read and the strings are moved out.
    RequestDeadline deadline(deadlineMs, [&transfer] { transfer.expired = true; });
    result = curl_easy_perform(curl);
  }
  HttpExchangeResponse response{std::move(transfer.headers), std::move(transfer.body)};
  // The size bound is tested first because stopping in appendBody also makes curl return an error,
  // which would otherwise read as unreachable. A deadline that passes just as the transfer
  // succeeds is no failure.
  if (transfer.tooLarge) response.failure = HttpFailure::tooLarge;
  else if (transfer.expired && result != CURLE_OK) response.failure = HttpFailure::timedOut;
  else if (result != CURLE_OK) response.failure = HttpFailure::unreachable;
  return response;
}

}  // namespace

HttpAnswer curlGetOnce(std::string_view url, const HttpBounds& bounds) {
  Transfer transfer;
  transfer.maxBody = bounds.maxBodyBytes;
  CurlHandle curl = newHandle(std::string(url), transfer);
  if (!curl) return {HttpFailure::unreachable};
  return answerOfExchange(perform(curl.get(), transfer, bounds.deadlineMs));
}

std::optional<HttpExchangeResponse> curlExchange(const HttpExchangeRequest& request) {
  const std::string url = std::string(request.secure ? "https://" : "http://") + request.host + ":" +
                          std::to_string(request.port) + request.path;
  Transfer transfer;
  transfer.maxBody = request.maxBodyBytes;
  CurlHandle curl = newHandle(url, transfer);
  if (!curl) return std::nullopt;
  // curl keeps only a pointer to this list, so it must live until perform has returned.
  HeaderList headers;
  std::size_t from = 0;
  // Splits the block at its line ends. "A: 1\r\nB: 2\r\n" is 12 long: the lines start at 0 and 6,
  // the last round at 12 finds an empty line and skips it, and 14 ends the loop.
  while (from <= request.headerBlock.size()) {
    std::size_t end = request.headerBlock.find("\r\n", from);
    if (end == std::string::npos) end = request.headerBlock.size();
    const std::string line = request.headerBlock.substr(from, end - from);
    if (!line.empty()) headers.reset(curl_slist_append(headers.release(), line.c_str()));
    from = end + 2;
  }
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, request.agent.c_str());
  if (!request.proxy.empty()) curl_easy_setopt(curl.get(), CURLOPT_PROXY, request.proxy.c_str());
  // NOBODY tells curl to expect no body after the headers; a changed verb alone would leave it
  // waiting for one.
  if (request.verb == "HEAD") curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  else if (request.verb != "GET") curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  if (request.body && request.verb != "HEAD") {
    // The size is given because the body may hold zero bytes, where curl would otherwise stop
    // counting. The data is not copied, so the request must stay unchanged until perform returns.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, long(request.body->size()));
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body->data());
  }
  // A failed transfer answers what arrived, as a failed send does.
  return perform(curl.get(), transfer, request.deadlineMs);
}

}  // namespace starsail::fake
