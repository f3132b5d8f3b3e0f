// Every request ends: a redirect chain is cut after five, a server that never answers is left
// when our own deadline passes, and an address that is not a web address is never asked.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "download/http_request.h"
#include "platform/http.h"
#include "platform/shared/request_deadline.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// Each row resolves a Location value against the URL that sent it; nullopt means the redirect is
// refused. A relative name replaces the last path segment and drops the old query, so "c.png" from
// /a/b.png?x=1 gives /a/c.png. Blanks around the value are cut off, the scheme is compared without
// regard to case, and a drive letter counts as a scheme.
TEST(RedirectTarget, KeepsTheServerForRelativeLocationsAndRefusesOtherSchemes) {
  struct Case {
    const char* from;
    const char* location;
    std::optional<std::string> target;
  } cases[] = {
      {"http://h:8080/a/b.png?x=1", "c.png", "http://h:8080/a/c.png"},
      {"http://h:8080/a/b.png", "/d/e.png", "http://h:8080/d/e.png"},
      {"http://h", "e.png", "http://h/e.png"},
      {"https://h/a", "//mirror/x.png", "https://mirror/x.png"},
      {"http://h/a", " HTTPS://m/x ", "HTTPS://m/x"},
      {"http://h/a", "file:///C:/Windows/notepad.exe", std::nullopt},
      {"http://h/a", "\\\\server\\share\\x.png", "http://h/\\\\server\\share\\x.png"},
      {"http://h/a", "ftp://m/x", std::nullopt},
      {"http://h/a", "C:/x.png", std::nullopt},
      {"http://h/a", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(redirectTarget(c.from, c.location), c.target) << c.location;
}

class HttpBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::resetMachine(); }
  // The exchange itself succeeds (HttpFailure::none); status 302 and the location are what make it
  // a redirect, so following it is left to the code under test.
  static HttpAnswer redirectTo(std::string location) { return {HttpFailure::none, 302, std::move(location), ""}; }
};

TEST_F(HttpBoundsTest, ALocationThatPointsToItselfEndsAfterFiveRedirects) {
  const std::string url = "http://pics.example/loop.png";
  // The handler holds url by reference, so it may be called only while this test body runs.
  fake::machine().httpResponses[url] = [&](const std::string&) { return redirectTo(url); };
  const HttpAnswer answer = httpGet(url, {});
  EXPECT_EQ(answer.failure, HttpFailure::tooManyRedirects);
  // The first request and five redirects make six requests; the sixth answer is again a redirect
  // and ends the chain.
  EXPECT_EQ(fake::machine().httpRequests.size(), std::size_t(1 + httpRedirectLimit));
  // httpGetBytes has no failure to return, so a cut chain reads as an empty string.
  EXPECT_EQ(httpGetBytes(url, {}), "");
}

TEST_F(HttpBoundsTest, FiveRedirectsAreFollowedToTheirAnswer) {
  // With a limit of five, /0 to /4 redirect and /5 holds the answer. The 5 below is written out,
  // so it must change together with httpRedirectLimit.
  for (int i = 0; i < httpRedirectLimit; ++i)
    fake::machine().httpResponses["http://h/" + std::to_string(i)] = [i](const std::string&) {
      return redirectTo("/" + std::to_string(i + 1));
    };
  fake::machine().httpAnswers["http://h/5"] = [](const std::string&) { return std::string("picture"); };
  EXPECT_EQ(httpGetBytes("http://h/0", {}), "picture");
}

TEST_F(HttpBoundsTest, ARedirectToAnotherSchemeIsNeverAsked) {
  fake::machine().httpResponses["http://h/pic"] = [](const std::string&) {
    return redirectTo("file:///C:/Windows/notepad.exe");
  };
  EXPECT_EQ(httpGet("http://h/pic", {}).failure, HttpFailure::notWebAddress);
  EXPECT_EQ(httpGet("file:///C:/x.png", {}).failure, HttpFailure::notWebAddress);
  // The record of requests shows that neither the redirect's target nor the file address given
  // directly reached the transport.
  EXPECT_EQ(fake::machine().httpRequests, (std::vector<std::string>{"http://h/pic"}));
}

TEST_F(HttpBoundsTest, NoBodyIsTakenPastItsBound) {
  fake::machine().httpAnswers["http://h/big"] = [](const std::string&) { return std::string(2000, 'x'); };
  // The bound is inclusive: a body of 2000 bytes fails at 1999 and passes at 2000.
  EXPECT_EQ(httpGet("http://h/big", {httpDeadlineMs, 1999}).failure, HttpFailure::tooLarge);
  EXPECT_EQ(httpGetBytes("http://h/big", {httpDeadlineMs, 2000}).size(), 2000u);
}

TEST(RequestDeadline, RunsOnceWhenItsTimeHasPassedAndNeverWhenTakenBack) {
  std::atomic<int> early = 0;
  {
    // Set an hour ahead and destroyed at the end of this block, which is what takes it back.
    RequestDeadline deadline(60 * 60 * 1000, [&] { ++early; });
    EXPECT_FALSE(deadline.expired());
  }
  std::mutex lock;
  std::condition_variable ran;
  int runs = 0;
  // Declared after lock, ran and runs, so it is destroyed before the variables its callback refers
  // to.
  RequestDeadline deadline(1, [&] {
    std::lock_guard guard(lock);
    ++runs;
    ran.notify_all();
  });
  std::unique_lock guard(lock);
  // The predicate covers a callback that ran before this wait began; its notification alone would
  // be lost.
  ran.wait(guard, [&] { return runs > 0; });
  guard.unlock();
  EXPECT_EQ(early, 0);
  EXPECT_EQ(runs, 1);
}

// A server on loopback that accepts connections (the system completes them) and never answers.
class SilentServer {
 public:
  SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port stays 0 and the system picks a free one; getsockname below reads back
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 16);
    socklen_t size = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    // The port comes back in network byte order and must be turned round before base() prints it.
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(socket_); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// Without our own deadline these would wait for ever: the transport is given no time-out of
// its own for a server that stays silent.
TEST_F(HttpBoundsTest, AServerThatNeverAnswersIsLeftAtTheDeadline) {
  SilentServer server;
  // The silent server is a real socket, so the request has to go past the fake machine's tables of
  // answers.
  fake::machine().realNetwork = true;
  EXPECT_EQ(httpGet(server.base() + "/Daruze/starsail/systemlist.txt", {300, 1 << 20}).failure, HttpFailure::timedOut);

  HttpFailure failure = HttpFailure::none;
  // Starts with a marker, so the empty string at the end proves that a failed request clears the
  // headers rather than leaving them alone.
  std::string headers = "untouched";
  EXPECT_EQ(httpRequest(server.base() + "/v/down.php?u=k", {.responseHeaders = &headers,
                                                            .noRedirect = true,
                                                            .failure = &failure,
                                                            .deadlineMs = 300}),
            "");
  EXPECT_EQ(failure, HttpFailure::timedOut);
  EXPECT_EQ(headers, "");
}

}  // namespace
}  // namespace starsail
