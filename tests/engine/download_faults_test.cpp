// Downloads through the library's functions from a server that misbehaves. Each ends either
// with the file complete, byte-for-byte the server's and its digest (computed while it
// downloaded) that of those bytes, or in state 1 with the expected failure code, no file and
// no digest; nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/support/engine_library.h"
#include "tests/engine/support/task_driver.h"
#include "tests/engine/support/test_files.h"
#include "tests/support/temp_folder.h"
#include "util/sha256.h"

namespace starsail::engine::testing {
namespace {

struct FaultCase {
  std::string label;
  std::size_t size = 24 * kMiB;
  Faults faults;
  std::string path = "/file.bin";
  bool serverDown = false;
  bool withoutValidators = false;  // the server sends neither ETag nor Last-Modified
  int expectedFailure = 0;         // 0: the download must complete
  std::string settings;            // lines added to the test settings
  std::function<void(const FaultServer&)> alsoCheck;
};

std::vector<FaultCase> faultCases() {
  std::vector<FaultCase> cases;
  auto add = [&cases](std::string label) -> FaultCase& {
    cases.push_back(FaultCase{});
    cases.back().label = std::move(label);
    return cases.back();
  };

  add("segmented").alsoCheck = [](const FaultServer& server) {
    int ranged = 0;
    for (const auto start : server.rangeStarts()) ranged += start > 0;
    EXPECT_GE(ranged, 3) << "the file was not split between connections";
    for (const std::string& encoding : server.acceptEncodings()) EXPECT_EQ(encoding, "identity");
    // No request asks for another's piece; only a request cut short wastes what it had on the way.
    EXPECT_LE(server.bodyBytesReceived(), 24 * kMiB + static_cast<std::uint64_t>(server.requests()) * kInFlightPerRequest);
  };
  add("drops_every_2MiB").faults.dropEvery = 2 * kMiB;
  {
    // Many more pieces than connections: none longer than the setting allows.
    FaultCase& c = add("small_pieces");
    c.settings = "max_piece_kib = 1024\n";
    c.alsoCheck = [](const FaultServer& server) {
      const auto starts = server.rangeStarts();
      const auto ends = server.rangeEnds();
      EXPECT_GE(starts.size(), 24u);
      for (std::size_t i = 1; i < starts.size(); ++i) {
        if (ends[i] >= 0) {
          EXPECT_LE(ends[i] + 1 - starts[i], static_cast<std::int64_t>(kMiB)) << "request " << i;
        }
      }
    };
  }
  {
    FaultCase& c = add("stall");
    c.faults.stallRequest = 2;
    c.faults.stallAfter = 128 * 1024;
  }
  add("short_body").faults.shortBodyRequest = 1;
  {
    FaultCase& c = add("server_restarted");
    c.faults.outageAfter = 6 * kMiB;
    c.faults.outage = std::chrono::milliseconds(500);
  }
  {
    FaultCase& c = add("no_ranges");
    c.faults.ranges = false;
    // The guesses all went out at once; one connection then fetches everything in one request.
    c.alsoCheck = [](const FaultServer& server) { EXPECT_LE(server.requests(), 4) << "a request after the guesses"; };
  }
  {
    FaultCase& c = add("no_ranges_with_drops");
    c.size = 8 * kMiB;
    c.faults.ranges = false;
    c.faults.dropEvery = 3 * kMiB;
    c.faults.maxDrops = 2;
  }
  {
    // Always cut at the same point, and no ranges: each try throws the last one's bytes away.
    FaultCase& c = add("no_ranges_always_cut");
    c.size = 8 * kMiB;
    c.faults.ranges = false;
    c.faults.dropEvery = 3 * kMiB;
    c.expectedFailure = XL_FAIL_NETWORK;
    c.alsoCheck = [](const FaultServer& server) {
      EXPECT_LE(server.bodyBytesReceived(), (kTestMaxRetries + 1) * 3 * kMiB) << "retries that went on and on";
    };
  }
  {
    // Retries would go on for half an hour: the time without progress ends it.
    FaultCase& c = add("silent_server");
    c.faults.silent = true;
    c.settings = "max_retries = 1000\ngive_up_seconds = 3\n";
    c.expectedFailure = XL_FAIL_NETWORK;
  }
  {
    FaultCase& c = add("crawling_piece");
    c.faults.crawlRequest = 1;  // one of the pieces planned after the first request
  }
  for (const auto& [label, answer] : {std::pair{"not_http", "SSH-2.0-OpenSSH_9.2\r\n\r\n"},
                                      std::pair{"broken_status_line", "HTTP/1.1 2x0 OK\r\nContent-Length: 5\r\n\r\nhello"}}) {
    FaultCase& c = add(label);
    c.faults.garbage = answer;
    c.expectedFailure = XL_FAIL_MALFORMED;
  }
  add("redirect").path = "/redirect";
  add("empty_file").size = 0;
  {
    FaultCase& c = add("not_found");
    c.path = "/missing.bin";
    c.expectedFailure = 404;
  }
  for (const int status : {503, 403}) {
    FaultCase& c = add("status_" + std::to_string(status));
    c.faults.status = status;
    c.expectedFailure = status;
  }
  {
    FaultCase& c = add("dead_server");
    c.serverDown = true;
    c.expectedFailure = XL_FAIL_NETWORK;
  }

  // The file replaced while it downloads, told apart by its ETag, by its date only, or (from a
  // server without validators) by its size only.
  ServedFile newDate = servedFile(24 * kMiB, 3);
  newDate.etag = servedFile(0, 1).etag;
  ServedFile newSize = servedFile(20 * kMiB, 4);
  newSize.etag.clear();
  newSize.lastModified.clear();
  const std::pair<const char*, ServedFile> replacements[] = {
      {"replaced_new_etag", servedFile(24 * kMiB, 2)}, {"replaced_new_date", newDate}, {"replaced_new_size", newSize}};
  for (const auto& [label, file] : replacements) {
    FaultCase& c = add(label);
    c.faults.replaceAfter = 6 * kMiB;
    c.faults.replacement = std::make_shared<const ServedFile>(file);
    c.withoutValidators = file.etag.empty();
  }
  return cases;
}

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.label; }

class DownloadFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DownloadFaults, EndsWithTheServersBytesOrAFailureCode) {
  const FaultCase& c = GetParam();
  starsail::testing::TempFolder folder;
  ServedFile original = servedFile(c.size, 1);
  if (c.withoutValidators) original.etag.clear(), original.lastModified.clear();
  FaultServer server(original, c.faults);
  if (c.serverDown) server.stop();
  EngineLibrary engine(XLDL_LIBRARY, folder / "engine", kTestSettings + c.settings);
  ASSERT_EQ(engine.XL_Init(), 1);

  const std::filesystem::path saveTo = folder / "images";
  const XL_TASK task = createTask(engine, server.url(c.path), saveTo, "image.gho");
  ASSERT_NE(task, nullptr);
  engine.XL_StartTask(task);
  const TaskInfo info = waitUntil(engine, task, isFinal);

  if (c.expectedFailure == 0) {
    ASSERT_EQ(info.stat, XL_STAT_COMPLETE) << "fail code " << info.failCode;
    const ServedFile& expected = c.faults.replacement ? *c.faults.replacement : original;
    EXPECT_EQ(info.failCode, 0);
    EXPECT_EQ(info.totalSize, static_cast<std::int64_t>(expected.bytes.size()));
    EXPECT_EQ(info.downloaded, info.totalSize);
    EXPECT_EQ(info.percent, 1.0f);
    EXPECT_EQ(info.fileName, "image.gho");
    EXPECT_TRUE(fileBytes(saveTo / "image.gho") == expected.bytes) << "the file differs from the server's";
    EXPECT_FALSE(std::filesystem::exists(saveTo / "image.gho.part"));
    EXPECT_FALSE(std::filesystem::exists(saveTo / "image.gho.part.journal"));
    char digest[65] = {};
    ASSERT_EQ(engine.XL_QueryTaskSha256(task, digest), 1);
    EXPECT_EQ(std::string(digest),
              sha256Hex(std::string_view(reinterpret_cast<const char*>(expected.bytes.data()), expected.bytes.size())));
  } else {
    char digest[65] = {};
    EXPECT_EQ(engine.XL_QueryTaskSha256(task, digest), 0);
    EXPECT_EQ(info.stat, XL_STAT_CANCELLED);
    EXPECT_EQ(info.failCode, c.expectedFailure);
    EXPECT_LT(info.percent, 1.0f);
    EXPECT_FALSE(std::filesystem::exists(saveTo / "image.gho"));
  }
  if (c.alsoCheck) c.alsoCheck(server);
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaults, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& row) { return row.param.label; });

}  // namespace
}  // namespace starsail::engine::testing
