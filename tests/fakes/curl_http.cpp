#include "tests/fakes/curl_http.h"

#include <curl/curl.h>

#include <memory>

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

std::size_t appendBytes(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Keeps only the headers of the last response when redirects are followed, as WinINet does.
std::size_t appendHeaderLine(char* data, std::size_t size, std::size_t count, void* out) {
  auto* headers = static_cast<std::string*>(out);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) headers->clear();
  headers->append(line);
  return size * count;
}

CurlHandle newHandle(std::string_view url) {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return nullptr;
  CurlHandle curl(curl_easy_init());
  if (!curl) return nullptr;
  const std::string address(url);
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, long(httpConnectTimeoutMs));
  // No byte for the receive time-out ends the transfer, as WinINet's receive time-out does.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, long(httpReceiveTimeoutMs / 1000));
  return curl;
}

}  // namespace

std::string curlGetBytes(std::string_view url) {
  CurlHandle curl = newHandle(url);
  if (!curl) return {};
  std::string body;
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBytes);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  if (curl_easy_perform(curl.get()) != CURLE_OK) return {};
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  return status == 200 ? body : std::string();
}

std::optional<HttpExchangeResponse> curlExchange(const HttpExchangeRequest& request) {
  const std::string url = std::string(request.secure ? "https://" : "http://") + request.host + ":" +
                          std::to_string(request.port) + request.path;
  CurlHandle curl = newHandle(url);
  if (!curl) return std::nullopt;
  HeaderList headers;
  std::size_t from = 0;
  while (from <= request.headerBlock.size()) {
    std::size_t end = request.headerBlock.find("\r\n", from);
    if (end == std::string::npos) end = request.headerBlock.size();
    const std::string line = request.headerBlock.substr(from, end - from);
    if (!line.empty()) headers.reset(curl_slist_append(headers.release(), line.c_str()));
    from = end + 2;
  }
  HttpExchangeResponse response;
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, request.agent.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  if (!request.proxy.empty()) curl_easy_setopt(curl.get(), CURLOPT_PROXY, request.proxy.c_str());
  if (request.verb == "HEAD") curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  else if (request.verb != "GET") curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  if (request.body && request.verb != "HEAD") {
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, long(request.body->size()));
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body->data());
  }
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, appendHeaderLine);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &response.headers);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBytes);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
  curl_easy_perform(curl.get());  // a failed transfer answers what arrived, as a failed send does
  return response;
}

}  // namespace starsail::fake
