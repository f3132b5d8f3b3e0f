/*
 * Checks the download HTTP code from its parts up to the whole request, without a network. The
 * first tests feed literal strings to the URL, header-block and cookie functions and compare exact
 * results. The fixture tests then run httpRequest against the fake machine, whose httpServer hook
 * supplies the answer and whose httpExchanges list records what was sent. Those recorded exchanges
 * show the URL parts, the completed header block and the merged cookies working together. The fake
 * machine is shared state, so SetUp resets it before it installs the hook.
 */
#include <gtest/gtest.h>

#include "download/cookies.h"
#include "download/http_request.h"
#include "download/request_headers.h"
#include "download/url_parts.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// The host comes back in lower case while path and query keep theirs. A missing scheme counts as
// http, so the port falls back to 80, and to 443 for https. The host-with-port form carries a port
// just when the URL spells one out.
TEST(UrlParts, CutsHostPortAndPath) {
  struct Case {
    const char* url;
    const char* host;
    const char* hostWithPort;
    int port;
    const char* path;
  } cases[] = {
      {"http://Example.COM:8080/Dir/File.GHO?Key=AbC", "example.com", "example.com:8080", 8080, "/Dir/File.GHO?Key=AbC"},
      {"http://example.com", "example.com", "example.com", 80, "/"},
      {"https://secure.example.com/a", "secure.example.com", "secure.example.com", 443, "/a"},
      {"HTTPS://Secure.example.com:8443/", "secure.example.com", "secure.example.com:8443", 8443, "/"},
      {"example.com/v/down.php?u=x", "example.com", "example.com", 80, "/v/down.php?u=x"},
      {"127.0.0.1:9000", "127.0.0.1", "127.0.0.1:9000", 9000, "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(urlHost(c.url), c.host) << c.url;
    EXPECT_EQ(urlHost(c.url, true), c.hostWithPort) << c.url;
    EXPECT_EQ(urlPort(c.url), c.port) << c.url;
    EXPECT_EQ(urlPath(c.url), c.path) << c.url;
  }
}

// A percent sign without two hex digits after it stays as text and decoding goes on behind it: in
// "%zz%41" the first three characters survive and %41 still becomes "A".
TEST(UrlParts, DecodesEscapesInEitherCaseAndKeepsBrokenOnes) {
  struct Case {
    const char* text;
    std::string decoded;
  } cases[] = {
      {"Win7%20x64.GHO", "Win7 x64.GHO"},
      {"%e6%97%97%E8%88%B0", "\xE6\x97\x97\xE8\x88\xB0"},
      {"%C6%EC", "\xC6\xEC"},  // bytes come back unconverted
      {"100%", "100%"},
      {"a%4", "a%4"},
      {"%zz%41", "%zzA"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(urlDecode(c.text), c.decoded) << c.text;
  // With the second argument true the result must be valid UTF-8. 0xC6 opens a two-byte sequence,
  // but "x" cannot continue it, so that byte becomes U+FFFD (EF BF BD) and "x" is kept.
  EXPECT_EQ(urlDecode("%E6%97%97", true), "\xE6\x97\x97");
  EXPECT_EQ(urlDecode("%C6x", true), "\xEF\xBF\xBDx");
}

TEST(UrlParts, EncodesQueryValuesAndSuffixesPaths) {
  EXPECT_EQ(percentEncode("win7-x64_v1.2~"), "win7-x64_v1.2~");
  EXPECT_EQ(percentEncode("a&b+c d/中"), "a%26b%2Bc%20d%2F%E4%B8%AD");
  // The suffix belongs to the path, so it goes in before the question mark; appended at the very
  // end it would change the size value instead.
  EXPECT_EQ(urlWithPathSuffix("http://h:8/images/a.GHO?fname=a.GHO&size=1", ".sha256"),
            "http://h:8/images/a.GHO.sha256?fname=a.GHO&size=1");
  EXPECT_EQ(urlWithPathSuffix("http://h/a.GHO", ".sha256"), "http://h/a.GHO.sha256");
}

TEST(RequestHeaders, CompletesTheBlockAndFindsTheAgent) {
  const std::string url = "http://h/x";
  struct Case {
    const char* extra;
    const char* cookies;
    std::string block;
  } cases[] = {
      {"", "",
       "Accept: */*\r\nReferer: http://h/x\r\nAccept-Language: zh-cn\r\n"
       "Content-Type: application/x-www-form-urlencoded"},
      {"accept: text/html", "a=1",
       "accept: text/html\r\nAccept: */*\r\nReferer: http://h/x\r\nAccept-Language: zh-cn\r\n"
       "Content-Type: application/x-www-form-urlencoded\r\nCookie: a=1"},
      {"Accept: a\r\nReferer: r\r\nAccept-Language: en\r\nContent-Type: text/plain", "",
       "Accept: a\r\nReferer: r\r\nAccept-Language: en\r\nContent-Type: text/plain"},
  };
  // Defaults are added after the caller's lines, and just for names not yet present. That
  // comparison is case-sensitive: "accept: text/html" does not count as Accept, so the second case
  // ends up with both lines. The Cookie line appears when there are cookies, and the block ends
  // without a line break.
  for (const Case& c : cases) EXPECT_EQ(completedHeaderBlock(c.extra, url, c.cookies), c.block) << c.extra;

  EXPECT_EQ(agentOf(""), defaultAgent);
  // Unlike the block completion, the agent lookup ignores case. It also trims blanks around the
  // value and accepts a last line without a line break.
  EXPECT_EQ(agentOf("Accept: */*\r\nuser-agent:  Tool/2.0 \r\nX: y"), "Tool/2.0");
  EXPECT_EQ(agentOf("USER-AGENT: Last/1"), "Last/1");
}

TEST(Cookies, CollectsSetCookieValuesInAnyCase) {
  const std::string headers = normaliseSetCookieNames(
      "HTTP/1.1 302 Found\r\nset-cookie: sid=abc; path=/; HttpOnly\r\nSET-COOKIE: plain=1 \r\n"
      "Location: http://x/\r\n\r\n");
  EXPECT_NE(headers.find("Set-Cookie: sid=abc"), std::string::npos);
  EXPECT_NE(headers.find("Set-Cookie: plain=1"), std::string::npos);
  // What follows the first semicolon of a cookie line, such as path or HttpOnly, is dropped, and
  // the pairs are joined with "; ".
  EXPECT_EQ(receivedCookiesOf(headers), "sid=abc; plain=1");
  EXPECT_EQ(receivedCookiesOf("HTTP/1.1 200 OK\r\n\r\n"), "");
}

// Received pairs come first, then the old ones they did not replace: "a=1; b=2" with "b=3" gives
// "b=3; a=1". The value "deleted" removes a cookie, and of two old pairs with one name the first
// stays. Blanks around names and values go too, including the ideographic space E3 80 80.
TEST(Cookies, MergeLetsNewValuesWinAndDropsDeletedOnes) {
  struct Case {
    std::string cookies, received, merged, receivedAfter;
  } cases[] = {
      {"a=1; b=2", "b=3", "b=3; a=1", "b=3"},
      {"a=1; b=2", "a=deleted", "b=2", "a=deleted"},
      {"a=1; a=2; c=3", "", "a=1; c=3", ""},
      {"a = 1\xE3\x80\x80; b=2", "c=3; c=3", "c=3; a=1; b=2", "c=3;c=3"},
      {"", "x=1", "x=1", "x=1"},
  };
  // Each case is copied because mergeCookies writes to both arguments: the first receives the
  // merged result, the second its own tidied form, as "c=3; c=3" turning into "c=3;c=3" shows.
  for (Case c : cases) {
    const std::string original = c.cookies;
    EXPECT_EQ(mergeCookies(c.cookies, c.received), c.merged) << original;
    EXPECT_EQ(c.cookies, c.merged);
    EXPECT_EQ(c.received, c.receivedAfter) << original;
  }
}

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    // The hook captures the fixture and reads answer at the time of the call, so a test can
    // replace answer after SetUp.
    fake::machine().httpServer = [this](const HttpExchangeRequest&) { return answer; };
  }
  // Gives the latest exchange, so at least one request must have been made before the call.
  const HttpExchangeRequest& sent() { return fake::machine().httpExchanges.back(); }
  // The explicit length 10 keeps the zero byte inside the body; built from the bare literal, the
  // string would stop after "body".
  std::optional<HttpExchangeResponse> answer = HttpExchangeResponse{
      "HTTP/1.1 302 Found\r\nLocation: http://img/a.GHO?fname=a.GHO&size=1\r\nset-cookie: s=2; path=/\r\n\r\n",
      std::string("body\0bytes", 10)};
};

TEST_F(HttpRequestTest, SendsTheRequestAsDescribed) {
  struct Case {
    int method;
    const char* verb;
    bool hasBody;
  } cases[] = {{0, "GET", false}, {1, "POST", true}, {2, "HEAD", true}, {7, "GET", false}, {-1, "GET", false}};
  for (const Case& c : cases) {
    // Exchanges pile up across cases, and the checks below count them and index from the front.
    fake::machine().httpExchanges.clear();
    HttpFailure failure = HttpFailure::none;
    httpRequest("http://Host.Example:8080/V/Down.php?u=K", {.method = c.method, .postText = "p=1", .failure = &failure});
    // The answer redirects every request: followed five times, then the request fails.
    const auto& exchanges = fake::machine().httpExchanges;
    ASSERT_EQ(exchanges.size(), std::size_t(1 + httpRedirectLimit));
    EXPECT_EQ(failure, HttpFailure::tooManyRedirects);
    EXPECT_EQ(exchanges[1].host, "img");
    EXPECT_EQ(exchanges[1].path, "/a.GHO?fname=a.GHO&size=1");
    // The verb survives a 302: a POST is repeated as POST, not turned into GET.
    EXPECT_EQ(exchanges[1].verb, c.verb);
    const HttpExchangeRequest& first = exchanges.front();
    // Hides the fixture's sent(), which would return the last redirect hop instead of the request
    // under test.
    auto sent = [&]() -> const HttpExchangeRequest& { return first; };
    EXPECT_EQ(sent().verb, c.verb);
    EXPECT_EQ(sent().host, "host.example");
    EXPECT_EQ(sent().port, 8080);
    EXPECT_EQ(sent().path, "/V/Down.php?u=K");
    EXPECT_FALSE(sent().secure);
    EXPECT_EQ(sent().agent, defaultAgent);
    EXPECT_TRUE(sent().keepOwnCookies);
    EXPECT_EQ(sent().body.has_value(), c.hasBody) << c.method;
    if (c.hasBody) {
      EXPECT_EQ(*sent().body, "p=1");
    }
  }
}

TEST_F(HttpRequestTest, FillsEveryOutArgument) {
  std::string cookies = "s=1; t=9";
  std::string received, extra = "User-Agent: Probe/1", headers, postBytes = "raw";
  // Both postText and postBytes are given to show that postBytes wins.
  const std::string body = httpRequest("https://h/x", {.method = 1,
                                                        .postText = "ignored",
                                                        .cookies = &cookies,
                                                        .receivedCookies = &received,
                                                        .extraHeaders = &extra,
                                                        .responseHeaders = &headers,
                                                        .noRedirect = true,
                                                        .postBytes = &postBytes,
                                                        .proxy = "127.0.0.1:3128"});
  EXPECT_EQ(body, answer->body);
  EXPECT_TRUE(sent().secure);
  EXPECT_EQ(sent().port, 443);
  EXPECT_EQ(fake::machine().httpExchanges.size(), 1u);  // the redirect is delivered
  EXPECT_FALSE(sent().keepOwnCookies);
  EXPECT_EQ(sent().proxy, "127.0.0.1:3128");
  EXPECT_EQ(sent().agent, "Probe/1");
  EXPECT_EQ(*sent().body, "raw");
  // The caller's extra headers are overwritten with the full block as it went out. Its Cookie line
  // holds the old s=1, because the merge with the answer's cookies comes afterwards.
  EXPECT_EQ(extra, sent().headerBlock);
  EXPECT_EQ(extra,
            "User-Agent: Probe/1\r\nAccept: */*\r\nReferer: https://h/x\r\nAccept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nCookie: s=1; t=9");
  EXPECT_NE(headers.find("Set-Cookie: s=2; path=/"), std::string::npos);
  EXPECT_NE(headers.find("Location: http://img/a.GHO?fname=a.GHO&size=1\r\n"), std::string::npos);
  EXPECT_EQ(received, "s=2");
  // The received s=2 replaces s=1, and t=9 stays since the server did not mention it.
  EXPECT_EQ(cookies, "s=2; t=9");
}

TEST_F(HttpRequestTest, ARequestThatCannotBeOpenedLeavesTheArgumentsAlone) {
  // An empty optional makes the fake server refuse the request, so there is no answer to fill the
  // arguments from.
  answer = std::nullopt;
  std::string cookies = "a=1", received = "old", extra = "X: y", headers = "old";
  EXPECT_EQ(httpRequest("http://h/", {.cookies = &cookies, .receivedCookies = &received, .extraHeaders = &extra,
                                      .responseHeaders = &headers}),
            "");
  EXPECT_EQ(cookies, "a=1");
  EXPECT_EQ(received, "old");
  EXPECT_EQ(extra, "X: y");
  EXPECT_EQ(headers, "old");
}

}  // namespace
}  // namespace starsail
