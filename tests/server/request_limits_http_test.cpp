// What the server reads of a request before it answers: the request line and the header block
// are bounded, whatever a client sends.

#include <gtest/gtest.h>

#include "running_server.h"
#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

using starsail::testing::TempFolder;
using testing::ClientSocket;
using testing::RunningServer;

// count header lines of exactly lineBytes bytes each, CR LF included.
std::string headerLines(std::size_t count, std::size_t lineBytes) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line = "X-Filler-" + std::to_string(i) + ": ";
    line.resize(lineBytes - 2, 'a');
    lines += line + "\r\n";
  }
  return lines;
}

class RequestLimitsTest : public ::testing::Test {
 protected:
  TempFolder temp;
  const std::filesystem::path page = temp.write("root/index.html", "hello");
  RunningServer server{temp.path() / "root", ""};

  testing::HttpAnswer send(const std::string& requestText) {
    ClientSocket client(server.port());
    client.send(requestText);
    return testing::parseAnswer(client.receiveAll());
  }
};

TEST_F(RequestLimitsTest, RefusesAnOverlongRequestLineOrHeaderBlock) {
  const struct {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      {"a request line of 9 KiB", "GET /" + std::string(9 * 1024, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"200 header lines of 100 bytes", "GET / HTTP/1.1\r\n" + headerLines(200, 100) + "\r\n", 431},
      {"one header line of 20 KiB", "GET / HTTP/1.1\r\n" + headerLines(1, 20 * 1024) + "\r\n", 431},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = send(c.request);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.header("Connection"), "close");
  }
}

TEST_F(RequestLimitsTest, AnswersAHeaderBlockJustUnderTheLimit) {
  const auto answer = send("GET / HTTP/1.1\r\n" + headerLines(150, 100) + "Connection: close\r\n\r\n");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "hello");
}

// A request must arrive whole in time: a client that stops halfway is told so, one that says
// nothing is closed.
TEST(RequestTime, AHeaderBlockThatDoesNotArriveInTimeEndsTheConnection) {
  TempFolder temp;
  temp.write("root/index.html", "hello");
  ServerLimits limits;
  limits.headerTime = std::chrono::seconds(1);
  RunningServer server(temp.path() / "root", "", limits);
  {
    ClientSocket client(server.port());
    client.send("GET / HTTP/1.1\r\nHost: x\r\n");
    const auto answer = testing::parseAnswer(client.receiveAll());
    EXPECT_EQ(answer.status, 408);
    EXPECT_EQ(answer.header("Connection"), "close");
  }
  {
    ClientSocket client(server.port());
    EXPECT_EQ(client.receiveAll(), "");
  }
}

}  // namespace
}  // namespace starsail::server
