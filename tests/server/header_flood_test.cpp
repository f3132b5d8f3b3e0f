// A client that sends header lines without end: the program reads a bounded header block and
// refuses the rest, so its memory stays where it was.

#include <gtest/gtest.h>

#include <regex>

#include "raw_http.h"
#include "server_program.h"

namespace starsail::server {
namespace {

using testing::ClientSocket;
using testing::ServerProcess;

int portOf(const ServerProcess& server) {
  static const std::regex form(".* on http://127\\.0\\.0\\.1:([0-9]+)/");
  std::smatch match;
  return std::regex_match(server.startupLine(), match, form) ? std::stoi(match[1]) : -1;
}

TEST(HeaderFlood, SixtyFourMebibytesOfHeadersLeaveTheServersMemoryAsItWas) {
  const ServerProcess server({"--listen", "127.0.0.1:0"});
  const int port = portOf(server);
  ASSERT_GT(port, 0) << server.startupLine();
  ASSERT_EQ(testing::request(port, "GET", "/Daruze/starsail/updata.ini").status, 200);
  const long before = server.peakResidentKiB();
  ASSERT_GT(before, 0);

  {
    ClientSocket flood(port);
    std::string mebibyte;
    for (int i = 0; mebibyte.size() < 1024 * 1024; ++i) {
      mebibyte += "X-Flood-" + std::to_string(i) + ": " + std::string(40, 'f') + "\r\n";
    }
    bool open = flood.send("GET / HTTP/1.1\r\n");
    for (int i = 0; open && i < 64; ++i) open = flood.send(mebibyte);
    flood.send("Connection: close\r\n\r\n");
    // Whatever the answer, the server is done with the connection once it has closed it.
    try {
      flood.receiveAll();
    } catch (const std::runtime_error&) {
    }
  }

  const long after = server.peakResidentKiB();
  EXPECT_LT(after - before, 16 * 1024) << "peak KiB before " << before << ", after " << after;
}

}  // namespace
}  // namespace starsail::server
