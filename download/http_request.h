// The general HTTP request: one blocking call with a completed header block, the raw response
// headers and the cookies the server set. The download start asks the download-link resolver
// through it without following the redirect.
#pragma once
#include <string>
#include <string_view>

#include "platform/http.h"

namespace starsail {

// The optional arguments. A pointer left null is an argument left out, which differs from one
// pointing to an empty text: a present `cookies` keeps the transport's own cookie store out of
// the request and has the received cookies merged into it.
struct HttpRequestArgs {
  int method = 0;                          // 0 GET, 1 POST, 2 HEAD; any other value GET
  std::string postText;                    // body when postBytes is empty (POST and HEAD)
  std::string* cookies = nullptr;          // in/out: sent, then merged with what the server set
  std::string* receivedCookies = nullptr;  // out: the cookies the server set, joined by "; "
  std::string* extraHeaders = nullptr;     // in/out: header lines; the complete block sent
  std::string* responseHeaders = nullptr;  // out: the raw response header block
  bool noRedirect = false;                 // deliver a redirect instead of following it
  HttpFailure* failure = nullptr;          // out: why no complete answer came (none when one did)
  int deadlineMs = httpDeadlineMs;         // the whole request, redirects included
  std::uint64_t maxBodyBytes = 1 << 20;    // no body is read past this
  std::string* postBytes = nullptr;        // in/out: body bytes, before postText
  std::string proxy;                       // "host:port"; empty for a direct connection
};

// The response body exactly as received; empty, with every out-argument untouched, when the
// connection or the request cannot be opened. The status code is not examined. Redirects are
// followed (unless noRedirect) up to httpRedirectLimit times, to web addresses only; past that
// the request fails with tooManyRedirects and the last redirect is what the caller gets.
std::string httpRequest(std::string_view url, const HttpRequestArgs& args = {});

// The verb of a method code: GET, POST or HEAD; codes outside 0..2 are GET.
std::string_view requestVerb(int method);

}  // namespace starsail
