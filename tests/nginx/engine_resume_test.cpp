// The engine downloading an image from nginx the way the program does: the address from the
// resolver, a first run killed part-way in a process of its own, the rest fetched with byte
// ranges by a second run, and the file checked against the digest sidecar.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "download/image_digest.h"
#include "engine/core/journal.h"
#include "tests/engine/support/child_process.h"
#include "tests/engine/support/resume_checks.h"
#include "tests/engine/support/task_driver.h"
#include "tests/engine/support/test_files.h"
#include "tests/nginx/loopback_server.h"
#include "tests/support/temp_folder.h"
#include "util/sha256.h"

namespace starsail::nginx::testing {
namespace {

using namespace starsail::engine;
using namespace starsail::engine::testing;

struct LoggedRequest {
  int status = 0;
  std::uint64_t bodyBytes = 0;
  std::int64_t rangeStart = -1;  // -1: no Range header
  std::string referer;
  std::string method;
};

// serve.sh's access log: status, body bytes, "Range", "Referer", "request line".
std::vector<LoggedRequest> readAccessLog(const std::filesystem::path& file) {
  static const std::regex line(R"log((\d+) (\d+) "([^"]*)" "([^"]*)" "(\S+) .*")log");
  static const std::regex range(R"log(bytes=(\d+)-\d*)log");
  std::vector<LoggedRequest> requests;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    std::smatch fields, start;
    if (!std::regex_match(text, fields, line)) continue;
    LoggedRequest request{std::stoi(fields[1]), std::stoull(fields[2]), -1, fields[4], fields[5]};
    const std::string rangeHeader = fields[3];
    if (std::regex_match(rangeHeader, start, range)) request.rangeStart = std::stoll(start[1]);
    requests.push_back(request);
  }
  return requests;
}

std::uint64_t journalDoneBytes(const std::filesystem::path& journalFile, std::uint64_t size) {
  const auto journal = parseJournal(fileText(journalFile));
  const auto table = journal ? SegmentTable::restored(journal->segments, size) : std::nullopt;
  return table ? table->doneBytes() : 0;
}

TEST(NginxDownload, AnImageFromTheResolverResumesWithRangesAndMatchesItsSidecar) {
  starsail::testing::TempFolder temp;
  const std::size_t size = 24 * kMiB;
  const std::vector<std::uint8_t> bytes = servedFile(size, 11).bytes;
  temp.write("root/images/Big.GHO", std::string(bytes.begin(), bytes.end()));
  const auto keys = temp.write("keys.txt", "big\timages/Big.GHO\n");
  const auto accessLog = temp.path() / "access.log";
  // Each request at 2 MiB/s: the first run is still under way when a third is on disk.
  const LoopbackServer nginx(nginxProgram, {"--root", (temp.path() / "root").string(), "--keys", keys.string(),
                                            "--limit-rate", std::to_string(2 * kMiB), "--access-log",
                                            accessLog.string()});

  const HttpAnswer resolved = nginx.get("/v/down.php?u=big.undefined.abc");
  ASSERT_EQ(resolved.status, 302);
  const std::string location = resolved.header("Location");
  ASSERT_EQ(location, nginx.baseUrl() + "/images/Big.GHO?fname=Big.GHO&size=" + std::to_string(size));

  const auto saveTo = temp.path() / "download";
  const auto journalFile = saveTo / "Big.GHO.part.journal";
  {
    const auto childEngine = temp.path() / "child-engine";
    const EngineLibrary copy(XLDL_LIBRARY, childEngine, kTestSettings);  // the child loads this copy
    ChildProcess child({XLDL_FETCH, (childEngine / "libxldl.so").string(), location, saveTo.string(), "Big.GHO"});
    while (journalDoneBytes(journalFile, size) < size / 3) {
      ASSERT_TRUE(child.readLine()) << "the first run ended before a third of the image was recorded";
    }
    child.kill();
    child.wait();
  }
  ASSERT_FALSE(std::filesystem::exists(saveTo / "Big.GHO"));
  const auto journal = parseJournal(fileText(journalFile));
  ASSERT_TRUE(journal);

  const std::string secondRun = "http://second-run.test/";
  EngineLibrary engine(XLDL_LIBRARY, temp.path() / "engine", kTestSettings);
  ASSERT_EQ(engine.XL_Init(), 1);
  const XL_TASK task = createTask(engine, location, saveTo, "Big.GHO", {.referer = secondRun});
  ASSERT_EQ(engine.XL_StartTask(task), 1);
  EXPECT_EQ(waitUntil(engine, task, isFinal).stat, XL_STAT_COMPLETE);
  engine.XL_DeleteTask(task);
  EXPECT_TRUE(fileBytes(saveTo / "Big.GHO") == bytes);

  // The second run asked only for what the journal did not have, and nginx answered each with
  // the range asked for.
  std::vector<std::int64_t> rangeStarts;
  std::uint64_t fetchedAgain = 0;
  for (const LoggedRequest& request : readAccessLog(accessLog)) {
    if (request.referer != secondRun || request.method != "GET") continue;
    EXPECT_EQ(request.status, 206);
    rangeStarts.push_back(request.rangeStart);
    fetchedAgain += request.bodyBytes;
  }
  ASSERT_FALSE(rangeStarts.empty());
  RecordProperty("second_run_requests", std::to_string(rangeStarts.size()));
  RecordProperty("second_run_body_bytes", std::to_string(fetchedAgain));
  expectResumedFrom(*journal, rangeStarts, 0);

  const HttpAnswer sidecar = nginx.get(sidecarUrl(location).substr(nginx.baseUrl().size()));
  ASSERT_EQ(sidecar.status, 200);
  EXPECT_EQ(digestOfSidecar(sidecar.body), sha256Hex(std::string(bytes.begin(), bytes.end())));
}

}  // namespace
}  // namespace starsail::nginx::testing
