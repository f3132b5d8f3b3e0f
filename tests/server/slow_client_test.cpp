// Clients that open connections and never finish a request must not keep the server from
// answering everybody else: neither a crowd that says nothing nor one that sends its header
// block a byte at a time.

#include <gtest/gtest.h>

#include "client_flood.h"
#include "running_server.h"
#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

using starsail::testing::TempFolder;
using testing::ClientFlood;
using testing::RunningServer;

TEST(SlowClients, AnotherClientIsAnsweredWhileTheyHoldTheirConnections) {
  TempFolder temp;
  temp.write("root/index.html", "hello");
  const struct {
    const char* name;
    ClientFlood::Kind kind;
    std::size_t connections;
  } cases[] = {
      {"trickling header blocks", ClientFlood::Kind::Trickle, 100},
      {"idle connections", ClientFlood::Kind::Idle, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunningServer server(temp.path() / "root", "");
    const ClientFlood flood(server.port(), testing::connectionsThisProcessCanHold(c.connections), c.kind);
    // The flood goes on until this is answered: a server that serves the flood first never
    // answers within the time limit.
    testing::HttpAnswer answer;
    EXPECT_NO_THROW(answer = server.get("/"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "hello");
  }
}

}  // namespace
}  // namespace starsail::server
