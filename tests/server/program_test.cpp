// The starsail-server program: its command line, its errors and its defaults.

#include <gtest/gtest.h>

#include <regex>

#include "raw_http.h"
#include "server_program.h"
#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

using testing::runServerProgram;
using testing::ServerProcess;
using starsail::testing::TempFolder;

// The port of the start-up line "starsail-server: serving ROOT on http://127.0.0.1:PORT/", -1
// when the line is not that; ROOT must be the sample's.
int announcedPort(const std::string& line) {
  // The greedy .* allows any folder before server/sample/root, so the build may be anywhere. The
  // expression is compiled once, on the first call.
  static const std::regex form("starsail-server: serving .*/server/sample/root on http://127\\.0\\.0\\.1:([0-9]+)/");
  std::smatch match;
  // regex_match needs the whole line to fit, so text before or after the expected form also gives
  // -1.
  return std::regex_match(line, match, form) ? std::stoi(match[1]) : -1;
}

TEST(ServerProgram, HelpGoesToStdoutAndExitsCleanly) {
  const auto run = runServerProgram({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // rfind with position 0 looks only at the start of the text, so the usage line has to come
  // first.
  EXPECT_EQ(run.out.rfind("Usage: starsail-server", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--listen ADDRESS:PORT"), std::string::npos);
  EXPECT_NE(run.out.find("server/sample/root"), std::string::npos) << "names the default root";
  EXPECT_EQ(run.err, "");
}

TEST(ServerProgram, RefusesABadCommandLineWithAMessage) {
  TempFolder temp;
  const std::string root = temp.path().string();
  const std::string keys = temp.write("keys.txt", "a\timages/a.GHO\n").string();
  const std::string badKeys = temp.write("bad-keys.txt", "no tab\n").string();
  // Each row has a single mistake: the rows with a bad root pass a good keys file, and the
  // reverse. A root that is a file gets the same message as one that does not exist. The messages
  // are parts of the output, as the full text may go on with a temporary path.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--listen", "nowhere"}, "--listen expects ADDRESS:PORT, not nowhere"},
      {{"--root"}, "--root needs a value"},
      {{"--root", root + "/missing", "--keys", keys}, "root folder not found: "},
      {{"--root", keys, "--keys", keys}, "root folder not found: "},
      {{"--root", root, "--keys", root + "/missing.txt"}, "cannot read the keys file "},
      {{"--root", root, "--keys", badKeys}, "line 1: expected a key, a tab and an image path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto run = runServerProgram(c.args);
    // A bad command line or catalogue exits with 2; a port that cannot be opened, in the next
    // test, exits with 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("starsail-server: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(ServerProgram, ReportsAPortThatIsTaken) {
  // Port 0 lets the system pick a free port, which only the start-up line tells. This process has
  // to stay alive while the second one tries the same port.
  const ServerProcess first({"--listen", "127.0.0.1:0"});
  const int port = announcedPort(first.startupLine());
  ASSERT_GT(port, 0) << first.startupLine();
  const auto second = runServerProgram({"--listen", "127.0.0.1:" + std::to_string(port)});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:"), std::string::npos) << second.err;
}

// Only the address is given: the sample catalogue and its keys are the defaults, and they work
// as they are after a build (the sample images are made by it).
TEST(ServerProgram, ServesTheSampleCatalogueByDefault) {
  const ServerProcess server({"--listen", "127.0.0.1:0"});
  const int port = announcedPort(server.startupLine());
  ASSERT_GT(port, 0) << server.startupLine();

  EXPECT_EQ(testing::request(port, "GET", "/Daruze/starsail/updata.ini").body, "1.5.0.1");
  // The key is the part before .undefined, here win7-x64.
  const auto redirect = testing::request(port, "GET", "/v/down.php?u=win7-x64.undefined.abc");
  EXPECT_EQ(redirect.status, 302);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const std::string location = redirect.header("Location");
  // Stops the test when the link leads elsewhere, since the substr below throws if location is
  // shorter than base.
  ASSERT_EQ(location.substr(0, base.size()), base) << location;
  // HEAD is enough to show that the link leads to an image of 2 MiB (2 * 1024 * 1024 = 2097152
  // bytes) without transferring it.
  const auto image = testing::request(port, "HEAD", location.substr(base.size()));
  EXPECT_EQ(image.status, 200);
  EXPECT_EQ(image.header("Content-Length"), "2097152");
}

// A link that breaks half way, once: the first download ends short, the resumed one completes.
TEST(ServerProgram, DropsOneConnectionAtTheOffsetItIsGiven) {
  const ServerProcess server({"--listen", "127.0.0.1:0", "--drop-once-at", "1000000"});
  const int port = announcedPort(server.startupLine());
  ASSERT_GT(port, 0) << server.startupLine();
  const std::string image = "/images/Win7_x64.GHO";
  const auto first = testing::request(port, "GET", image);
  // The header still promises the full size; that is how a client can tell that the body ended
  // short.
  EXPECT_EQ(first.header("Content-Length"), "2097152");
  EXPECT_EQ(first.body.size(), 1000000u) << "the connection ends just before the offset";
  // Resumes at the first byte that did not arrive: bytes 0 to 999999 came, so 1097152 remain.
  const auto rest = testing::request(port, "GET", image, "Range: bytes=1000000-\r\n");
  EXPECT_EQ(rest.status, 206);
  EXPECT_EQ(rest.body.size(), 2097152u - 1000000u);
  // This download passes the offset again and still completes, because the one drop has been used
  // up.
  EXPECT_EQ(testing::request(port, "GET", image).body.size(), 2097152u);
}

TEST(ServerProgram, LinksBeginWithThePublicUrlItIsGiven) {
  // The public address differs from the one listened on, so a link built from the local address
  // would fail the test. Its final slash must not be doubled before images/.
  const ServerProcess server({"--listen", "127.0.0.1:0", "--public-url", "http://mirror.example:9000/"});
  const int port = announcedPort(server.startupLine());
  ASSERT_GT(port, 0) << server.startupLine();
  const auto redirect = testing::request(port, "GET", "/v/down.php?u=win7-x64.undefined.abc");
  EXPECT_EQ(redirect.status, 302);
  EXPECT_EQ(redirect.header("Location").rfind("http://mirror.example:9000/images/", 0), 0u)
      << redirect.header("Location");
}

}  // namespace
}  // namespace starsail::server
