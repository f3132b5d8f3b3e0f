#include "download/http_request.h"

#include "download/cookies.h"
#include "download/request_headers.h"
#include "download/url_parts.h"
#include "platform/http.h"
#include "util/ascii_text.h"

namespace starsail {

std::string_view requestVerb(int method) {
  switch (method) {
    case 1:
      return "POST";
    case 2:
      return "HEAD";
    default:
      return "GET";
  }
}

std::string httpRequest(std::string_view url, const HttpRequestArgs& args) {
  const std::string extra = args.extraHeaders ? *args.extraHeaders : std::string();
  const std::string cookies = args.cookies ? *args.cookies : std::string();

  HttpExchangeRequest request;
  request.verb = requestVerb(args.method);
  request.host = urlHost(url, false);
  request.port = urlPort(url);
  request.path = urlPath(url);
  request.secure = lowerAscii(url.substr(0, 5)) == "https";
  request.agent = agentOf(extra);
  request.headerBlock = completedHeaderBlock(extra, url, cookies);
  request.followRedirects = !args.noRedirect;
  request.keepOwnCookies = args.cookies == nullptr;
  request.proxy = args.proxy;
  std::string body = args.postBytes ? *args.postBytes : std::string();
  if (request.verb != "GET") {
    if (body.empty()) body = args.postText;
    request.body = body;
  }

  std::optional<HttpExchangeResponse> response = httpExchange(request);
  if (!response) return {};

  if (args.extraHeaders) *args.extraHeaders = request.headerBlock;
  if (args.postBytes && request.body) *args.postBytes = body;
  const std::string headers = normaliseSetCookieNames(response->headers);
  if (args.responseHeaders) *args.responseHeaders = headers;
  std::string received = receivedCookiesOf(headers);
  if (args.cookies) mergeCookies(*args.cookies, received);
  if (args.receivedCookies) *args.receivedCookies = received;
  return std::move(response->body);
}

}  // namespace starsail
