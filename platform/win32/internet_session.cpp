#include "platform/http.h"
#include "platform/win32/internet_handle.h"
#include "platform/win32/wide.h"

namespace starsail::win32 {

InternetHandle openInternetSession(std::string_view agent, std::string_view proxy, bool secure) {
  const std::wstring agentText = wide(agent);
  InternetHandle session;
  if (proxy.empty()) {
    session = InternetHandle(InternetOpenW(agentText.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  } else {
    // A plain request names the proxy for http only, so WinINet does not tunnel through it.
    const std::wstring proxyName = wide(secure ? std::string(proxy) : "http=" + std::string(proxy));
    session = InternetHandle(InternetOpenW(agentText.c_str(), INTERNET_OPEN_TYPE_PROXY, proxyName.c_str(), L"", 0));
  }
  if (!session) return session;
  const struct {
    DWORD option;
    DWORD ms;
  } timeouts[] = {
      {INTERNET_OPTION_CONNECT_TIMEOUT, DWORD(httpConnectTimeoutMs)},
      {INTERNET_OPTION_SEND_TIMEOUT, DWORD(httpSendTimeoutMs)},
      {INTERNET_OPTION_RECEIVE_TIMEOUT, DWORD(httpReceiveTimeoutMs)},
      {INTERNET_OPTION_DATA_SEND_TIMEOUT, DWORD(httpSendTimeoutMs)},
      {INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, DWORD(httpReceiveTimeoutMs)},
  };
  for (auto [option, ms] : timeouts) InternetSetOptionW(session.get(), option, &ms, sizeof ms);
  return session;
}

BodyRead readBoundedBody(HINTERNET request, std::string& body, DWORD chunk, std::uint64_t maxBytes) {
  std::string buffer(chunk, '\0');
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(request, buffer.data(), chunk, &got)) return BodyRead::failed;
    if (got == 0) return BodyRead::complete;
    if (body.size() + got > maxBytes) return BodyRead::tooLarge;
    body.append(buffer.data(), got);
  }
}

std::string rawResponseHeaders(HINTERNET request) {
  // Most header blocks fit the first buffer; a longer one tells the size it needs.
  std::wstring buffer(2500, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD bytes = DWORD(buffer.size() * sizeof(wchar_t));
    if (HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &bytes, nullptr)) {
      buffer.resize(bytes / sizeof(wchar_t));
      const std::wstring_view text = std::wstring_view(buffer).substr(0, buffer.find(L'\0'));
      // After a failed send some WinINet versions answer a bare line break: no header lines.
      return text.find_first_not_of(L" \r\n") == std::wstring_view::npos ? std::string() : narrow(text);
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    buffer.assign(bytes / sizeof(wchar_t) + 1, L'\0');
  }
  return {};
}

}  // namespace starsail::win32
