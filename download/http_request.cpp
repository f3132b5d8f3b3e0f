/*
 * Performs one request over as many hops as its redirects need. Each hop builds a fresh exchange
 * from the current URL and the caller's original input, and the loop ends at the first answer that
 * is not followed. Only then are the out-arguments written, from the last hop; cookie names are
 * normalised before the cookies are picked out and merged.
 */
#include "download/http_request.h"

#include <algorithm>
#include <chrono>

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

namespace {

// The exchange of one hop: the request as described, to `url`.
HttpExchangeRequest exchangeFor(std::string_view url, const HttpRequestArgs& args, const std::string& extra,
                                const std::string& cookies, std::string& body) {
  HttpExchangeRequest request;
  request.verb = requestVerb(args.method);
  request.host = urlHost(url, false);
  request.port = urlPort(url);
  request.path = urlPath(url);
  request.secure = lowerAscii(url.substr(0, 5)) == "https";
  request.agent = agentOf(extra);
  request.headerBlock = completedHeaderBlock(extra, url, cookies);
  request.keepOwnCookies = args.cookies == nullptr;
  request.proxy = args.proxy;
  body = args.postBytes ? *args.postBytes : std::string();
  if (request.verb != "GET") {
    if (body.empty()) body = args.postText;
    request.body = body;
  }

  request.maxBodyBytes = args.maxBodyBytes;
  return request;
}

}  // namespace

std::string httpRequest(std::string_view firstUrl, const HttpRequestArgs& args) {
  // Each hop completes these original lines anew, so nothing completed for one URL carries over to
  // the next.
  const std::string extra = args.extraHeaders ? *args.extraHeaders : std::string();
  const std::string cookies = args.cookies ? *args.cookies : std::string();
  using Clock = std::chrono::steady_clock;
  // One end time serves all hops: with 30000 ms in all and 12000 spent on the first hop, the
  // second gets 18000.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(args.deadlineMs);
  std::string url(firstUrl);
  std::optional<HttpExchangeResponse> response;
  HttpExchangeRequest request;
  HttpFailure failure = HttpFailure::none;
  std::string body;
  for (int redirects = 0;; ++redirects) {
    request = exchangeFor(url, args, extra, cookies, body);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // Held at 1 ms or more, so a hop that starts after the end time still gets a positive limit.
    request.deadlineMs = int(std::max<long long>(left, 1));
    response = httpExchange(request);
    // No out-argument has been written yet, so they stay untouched even when it is a later hop
    // that cannot be opened.
    if (!response) return {};
    failure = response->failure;
    if (args.noRedirect || failure != HttpFailure::none || !isHttpRedirect(httpStatusOf(response->headers))) break;
    const std::optional<std::string> next = redirectTarget(url, httpHeaderValue(response->headers, "Location"));
    if (!next) {
      failure = HttpFailure::notWebAddress;
      break;
    }
    // Tested after the exchange: a limit of 5 would allow 6 exchanges, and if the sixth answer is
    // again a redirect, it is the one delivered.
    if (redirects == httpRedirectLimit) {
      failure = HttpFailure::tooManyRedirects;
      break;
    }
    url = *next;
  }
  if (args.failure) *args.failure = failure;

  if (args.extraHeaders) *args.extraHeaders = request.headerBlock;
  // If postBytes came in empty, it now holds the postText that was sent in its place.
  if (args.postBytes && request.body) *args.postBytes = body;
  const std::string headers = normaliseSetCookieNames(response->headers);
  if (args.responseHeaders) *args.responseHeaders = headers;
  std::string received = receivedCookiesOf(headers);
  if (args.cookies) mergeCookies(*args.cookies, received);
  if (args.receivedCookies) *args.receivedCookies = received;
  return std::move(response->body);
}

}  // namespace starsail

