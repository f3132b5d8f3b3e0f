// One connection, several requests: answered in order whether the client waits for each answer
// or sends them all at once, and closed when it may carry no more.

#include <gtest/gtest.h>

#include "running_server.h"
#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

using starsail::testing::TempFolder;
using testing::ClientSocket;
using testing::RunningServer;

class ConnectionReuseTest : public ::testing::Test {
 protected:
  TempFolder temp;
  const std::filesystem::path a = temp.write("root/a.txt", "aaa");
  const std::filesystem::path b = temp.write("root/b.txt", "bbbb");
};

TEST_F(ConnectionReuseTest, AnswersRequestsOneAfterAnotherAndSentTogether) {
  RunningServer server(temp.path() / "root", "");
  ClientSocket client(server.port());
  client.send("GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\n");
  const auto first = client.receiveAnswer();
  EXPECT_EQ(first.body, "aaa");
  EXPECT_EQ(first.header("Keep-Alive"), "timeout=2, max=100");

  client.send("HEAD /b.txt HTTP/1.1\r\nHost: x\r\n\r\n"
              "GET /b.txt HTTP/1.1\r\nHost: x\r\nRange: bytes=1-\r\n\r\n"
              "GET /a.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  const auto head = client.receiveAnswer(true);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.header("Content-Length"), "4");
  const auto range = client.receiveAnswer();
  EXPECT_EQ(range.status, 206);
  EXPECT_EQ(range.body, "bbb");
  const auto last = client.receiveAnswer();
  EXPECT_EQ(last.body, "aaa");
  EXPECT_EQ(last.header("Connection"), "close");
  EXPECT_EQ(client.receiveAll(), "");
}

// A request with a method not served may carry a body, which is never read: the connection ends
// with the answer rather than read that body as the next request.
TEST_F(ConnectionReuseTest, ClosesAfterAMethodNotServed) {
  RunningServer server(temp.path() / "root", "");
  ClientSocket client(server.port());
  client.send("POST /a.txt HTTP/1.1\r\nHost: x\r\nContent-Length: 30\r\n\r\n"
              "GET /b.txt HTTP/1.1\r\nHost: x\r\n\r\n");
  const auto refused = client.receiveAnswer();
  EXPECT_EQ(refused.status, 405);
  EXPECT_EQ(refused.header("Connection"), "close");
  EXPECT_EQ(client.receiveAll(), "");
}

TEST_F(ConnectionReuseTest, ClosesAfterTheLastRequestAConnectionMayCarryAndWhenIdle) {
  ServerLimits limits;
  limits.requestsPerConnection = 2;
  limits.keepAliveIdle = std::chrono::milliseconds(100);
  RunningServer server(temp.path() / "root", "", limits);
  {
    ClientSocket client(server.port());
    client.send("GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\nGET /b.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(client.receiveAnswer().header("Connection"), "");
    EXPECT_EQ(client.receiveAnswer().header("Connection"), "close");
    EXPECT_EQ(client.receiveAll(), "");
  }
  {
    ClientSocket client(server.port());
    client.send("GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(client.receiveAnswer().body, "aaa");
    EXPECT_EQ(client.receiveAll(), "") << "an idle kept-alive connection is closed";
  }
}

}  // namespace
}  // namespace starsail::server
