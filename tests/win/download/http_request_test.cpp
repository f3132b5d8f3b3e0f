// httpRequest and httpGetBytes over WinINet against a loopback server.
#include <gtest/gtest.h>

#include "download/http_request.h"
#include "download/request_headers.h"
#include "download/resolver_answer.h"
#include "platform/http.h"
#include "tests/win/download/canned_server.h"
#include "tests/win/engine/loopback_listener.h"
#include "util/text_between.h"

namespace starsail {
namespace {

// Content-Length is taken from the body, so the two agree. It follows straight after the caller's
// headers, so each header passed in must end in CRLF; an empty string adds no header.
std::string response(std::string status, std::string headers, std::string body) {
  return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

TEST(WinInetRequest, TheResolversRedirectIsDeliveredNotFollowed) {
  // A header block of some 8,000 bytes, longer than the first buffer (in lines short enough for
  // every WinINet, Wine's cuts single lines at 4 KiB).
  std::string pad;
  // Ten lines of 211 bytes and thirty of 212 make 8,470 bytes.
  for (int i = 0; i < 40; ++i) pad += "X-Pad-" + std::to_string(i) + ": " + std::string(200, 'p') + "\r\n";
  wintest::CannedServer server({
      {"/v/down.php?u=Key.undefined.abc",
       response("302 Found",
                "Location: http://127.0.0.1:1/images/Win7%20x64.GHO?fname=Win7%20x64.GHO&size=3\r\n"
                "set-cookie: sid=abc; path=/\r\nSET-COOKIE: plain=1\r\n" + pad,
                "moved")},
  });
  // The jar starts with a cookie of its own, so one call shows both what is sent and how new
  // cookies are merged in.
  std::string headers, received, cookies = "old=1";
  const std::string body = httpRequest(server.base() + "/v/down.php?u=Key.undefined.abc",
                                       {.cookies = &cookies, .receivedCookies = &received,
                                        .responseHeaders = &headers, .noRedirect = true});
  // This text comes from the 302 response itself; the Location names another port.
  EXPECT_EQ(body, "moved");
  EXPECT_EQ(responseStatus(headers), 302);
  EXPECT_NE(headers.find(pad), std::string::npos) << headers.size();
  const auto answer = readResolverAnswer(headers);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->location, "http://127.0.0.1:1/images/Win7%20x64.GHO?fname=Win7%20x64.GHO&size=3");
  // The location keeps its %20 as it was sent, while the file name is decoded.
  EXPECT_EQ(answer->fileName, "Win7 x64.GHO");
  EXPECT_EQ(received, "sid=abc;plain=1");  // merged, so its blanks are gone
  // New cookies go ahead of the one already held, and the path attribute is dropped. The two
  // header names differ in case, so matching them has to ignore case.
  EXPECT_EQ(cookies, "sid=abc; plain=1; old=1");

  const auto requests = server.requests();
  // Stops the test here if nothing arrived, since the next line indexes the first request.
  ASSERT_EQ(requests.size(), 1u);
  const std::string& sent = requests[0];
  EXPECT_EQ(sent.substr(0, sent.find("\r\n")), "GET /v/down.php?u=Key.undefined.abc HTTP/1.1");
  EXPECT_NE(sent.find("User-Agent: " + std::string(defaultAgent) + "\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Referer: " + server.base() + "/v/down.php?u=Key.undefined.abc\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Accept-Language: zh-cn\r\n"), std::string::npos);
  // The request carries the jar as it stood before the call; the server's cookies join it
  // afterwards.
  EXPECT_NE(sent.find("Cookie: old=1\r\n"), std::string::npos);
}

TEST(WinInetRequest, PostSendsTheBodyAndRedirectsAreFollowedByDefault) {
  wintest::CannedServer server({
      {"/form", response("302 Found", "Location: /done\r\n", "")},
      {"/done", response("200 OK", "", "finished")},
  });
  std::string extra = "X-Test: 1";
  EXPECT_EQ(httpRequest(server.base() + "/form", {.method = 1, .postText = "a=1&b=2", .extraHeaders = &extra}),
            "finished");
  const auto requests = server.requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(0, 10), "POST /form");
  // The body comes last in a request, so its seven characters are the tail of what the server
  // received.
  EXPECT_EQ(requests[0].substr(requests[0].size() - 7), "a=1&b=2");
  EXPECT_NE(requests[0].find("X-Test: 1\r\n"), std::string::npos);
  // The caller's string is changed by the call: a line break and the default headers are appended
  // to it. The 21 characters are 9 for the header, 2 for CRLF and 10 for the start of Accept.
  EXPECT_EQ(extra.substr(0, 21), "X-Test: 1\r\nAccept: */");
}

TEST(WinInetGet, BodiesOfSuccessOnly) {
  // The length is given because the text holds a zero byte, at which a plain literal would be cut
  // to one character.
  std::string binary("a\0b\xff", 4);
  wintest::CannedServer server({
      {"/pic.png", response("200 OK", "", binary)},
      {"/moved", response("301 Moved", "Location: /pic.png\r\n", "")},
      {"/error", response("500 Oops", "", "error page")},
  });
  EXPECT_EQ(httpGetBytes(server.base() + "/pic.png", {}), binary);
  EXPECT_EQ(httpGetBytes(server.base() + "/moved", {}), binary);
  // The 500 reply has a body too, but a caller storing the bytes as a file must not receive an
  // error page.
  EXPECT_EQ(httpGetBytes(server.base() + "/error", {}), "");
  EXPECT_EQ(httpGetBytes(server.base() + "/missing", {}), "");
  EXPECT_EQ(httpGetBytes("ftp://127.0.0.1/x", {}), "");
}

TEST(WinInetGet, NoServerGivesNothing) {
  std::string base;
  {
    // The inner scope ends the server before the requests are made, leaving an address whose port
    // was in use a moment ago.
    wintest::CannedServer gone({});
    base = gone.base();
  }
  EXPECT_EQ(httpGetBytes(base + "/x", {}), "");
  // The handles open without a server; the failed send then delivers no header lines.
  std::string headers = "untouched";
  EXPECT_EQ(httpRequest(base + "/x", {.responseHeaders = &headers}), "");
  // The old text is cleared on failure as well, so a caller cannot mistake it for a reply.
  EXPECT_EQ(headers, "");
}

// WinINet under Wine keeps waiting on a server that accepts and never answers, whatever its
// time-outs say: our deadline closes the request.
TEST(WinInetGet, ASilentServerIsLeftAtTheDeadline) {
  // The system completes the connection from the listen queue without an accept, so the client
  // connects and then waits for a reply.
  const wintest::LoopbackListener silent = wintest::listenOnLoopback();  // never accepts, never answers
  const std::string base = "http://127.0.0.1:" + std::to_string(silent.port);
  // The first limit is the deadline in milliseconds, the second the largest body accepted.
  EXPECT_EQ(httpGet(base + "/Daruze/starsail/systemlist.txt", {500, 1 << 20}).failure, HttpFailure::timedOut);
  HttpFailure failure = HttpFailure::none;
  std::string headers = "untouched";
  EXPECT_EQ(httpRequest(base + "/v/down.php?u=k", {.responseHeaders = &headers,
                                                   .noRedirect = true,
                                                   .failure = &failure,
                                                   .deadlineMs = 500}),
            "");
  EXPECT_EQ(failure, HttpFailure::timedOut);
  ::closesocket(silent.socket);
  WSACleanup();
}

TEST(WinInetGet, ARedirectToItselfEndsAfterFive) {
  wintest::CannedServer server({{"/loop", response("302 Found", "Location: /loop\r\n", "")}});
  EXPECT_EQ(httpGet(server.base() + "/loop", {}).failure, HttpFailure::tooManyRedirects);
  // The first request is not counted as a redirect: a limit of 5 gives 6 requests. The server's
  // list runs on over both calls, so the second count below would be 12.
  EXPECT_EQ(server.requests().size(), std::size_t(1 + httpRedirectLimit));
  HttpFailure failure = HttpFailure::none;
  std::string headers;
  httpRequest(server.base() + "/loop", {.method = 2, .responseHeaders = &headers, .failure = &failure});
  EXPECT_EQ(failure, HttpFailure::tooManyRedirects);
  EXPECT_EQ(server.requests().size(), std::size_t(2 + 2 * httpRedirectLimit));
}

TEST(WinInetGet, NoBodyIsReadPastItsBound) {
  const std::string big(100 * 1024, 'x');
  // The second reply is written by hand to leave out Content-Length. Its size shows only as the
  // bytes arrive, so the bound has to hold during reading and not just against the announced
  // length. The body is 102,400 bytes, the bound 65,536.
  wintest::CannedServer server({
      {"/announced", response("200 OK", "", big)},
      {"/unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big},
  });
  EXPECT_EQ(httpGet(server.base() + "/announced", {httpDeadlineMs, 64 * 1024}).failure, HttpFailure::tooLarge);
  EXPECT_EQ(httpGet(server.base() + "/unannounced", {httpDeadlineMs, 64 * 1024}).failure, HttpFailure::tooLarge);
  // A body exactly as long as the bound is still accepted.
  EXPECT_EQ(httpGetBytes(server.base() + "/unannounced", {httpDeadlineMs, big.size()}), big);
}

}  // namespace
}  // namespace starsail
