// The general HTTP request: one blocking call with a completed header block, the raw response
// headers and the cookies the server set. The download start asks the download-link resolver
// through it without following the redirect.
#pragma once
#include <string>
#include <string_view>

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
  std::string* postBytes = nullptr;        // in/out: body bytes, before postText
  std::string proxy;                       // "host:port"; empty for a direct connection
};

// The response body exactly as received; empty, with every out-argument untouched, when the
// connection or the request cannot be opened. The status code is not examined.
std::string httpRequest(std::string_view url, const HttpRequestArgs& args = {});

// The verb of a method code: GET, POST or HEAD; codes outside 0..2 are GET.
std::string_view requestVerb(int method);

}  // namespace starsail
