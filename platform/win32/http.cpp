#include "platform/http.h"

#include <cwchar>

#include "platform/win32/internet_handle.h"
#include "platform/win32/wide.h"

namespace starsail {
namespace {

DWORD numberInfo(HINTERNET request, DWORD level) {
  DWORD value = 0;
  DWORD size = sizeof value;
  return HttpQueryInfoW(request, level | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) ? value : 0;
}

// The announced body length; nothing when the server did not announce one.
std::optional<unsigned long long> contentLength(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return std::nullopt;
  wchar_t* end = nullptr;
  const unsigned long long value = std::wcstoull(text, &end, 10);
  return end != text ? std::optional(value) : std::nullopt;
}

bool isHttpUrl(std::string_view url) {
  const auto startsWith = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      if ((url[i] | 0x20) != scheme[i] && url[i] != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

std::string httpGetBytes(std::string_view url) {
  if (!isHttpUrl(url)) return {};
  win32::InternetHandle session = win32::openInternetSession("StarSail");
  if (!session) return {};
  constexpr DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                          INTERNET_FLAG_NO_COOKIES;
  win32::InternetHandle request(InternetOpenUrlW(session.get(), win32::wide(url).c_str(), nullptr, 0, flags, 0));
  if (!request || numberInfo(request.get(), HTTP_QUERY_STATUS_CODE) != 200) return {};
  std::string body;
  if (!win32::readWholeBody(request.get(), body, 64 * 1024)) return {};
  const auto announced = contentLength(request.get());
  if (announced && *announced != body.size()) return {};
  return body;
}

std::optional<HttpExchangeResponse> httpExchange(const HttpExchangeRequest& request) {
  win32::InternetHandle session = win32::openInternetSession(request.agent, request.proxy, request.secure);
  if (!session) return std::nullopt;
  win32::InternetHandle connection(InternetConnectW(session.get(), win32::wide(request.host).c_str(),
                                                    INTERNET_PORT(request.port), L"", L"",
                                                    INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return std::nullopt;
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  if (!request.keepOwnCookies) flags |= INTERNET_FLAG_NO_COOKIES;
  if (!request.followRedirects) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= request.secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  win32::InternetHandle call(HttpOpenRequestW(connection.get(), win32::wide(request.verb).c_str(),
                                              win32::wide(request.path).c_str(), L"HTTP/1.1", nullptr,
                                              nullptr, flags, 0));
  if (!call) return std::nullopt;

  const std::wstring headers = win32::wide(request.headerBlock);
  std::string body = request.body.value_or(std::string());
  // A failed send is not an error of its own: the reads below then deliver nothing.
  HttpSendRequestW(call.get(), headers.c_str(), DWORD(headers.size()), request.body ? body.data() : nullptr,
                   request.body ? DWORD(body.size()) : 0);
  HttpExchangeResponse response;
  win32::readWholeBody(call.get(), response.body, 1024);
  response.headers = win32::rawResponseHeaders(call.get());
  return response;
}

}  // namespace starsail
