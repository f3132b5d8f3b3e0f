// How a download is cut up and when its connections open: the first request asks for
// everything from byte 0, the other connections open while it is on its way, and once the size
// is known the file is cut into equal pieces, the first request's being the first of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/engine/support/engine_fixture.h"

namespace starsail::engine::testing {
namespace {

class DownloadPlan : public EngineFixture {
 protected:
  // Held transfers are not given up as stalled while the test looks at the requests.
  std::string settings() const override { return kTestSettings + "stall_timeout_seconds = 600\n"; }
};

TEST_F(DownloadPlan, TheOthersOpenBeforeTheFirstAnswerAndThenAskForEqualPieces) {
  const ServedFile file = servedFile(16 * kMiB, 3);
  // No answer before the three other connections have sent their HEAD requests; then every
  // transfer waits after its first byte, while the pieces are asked for.
  FaultServer server(file, Faults{.holdAfter = 1, .headsBeforeAnswers = 3});
  const XL_TASK task = startDownload(server, "image.gho");
  waitUntil(*engine, task, [&server](const TaskInfo& info) { return server.requests() >= 4 || isFinal(info); });

  const auto starts = server.rangeStarts();
  const auto ends = server.rangeEnds();
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[0], 0);
  EXPECT_EQ(ends[0], -1) << "the first request is open-ended";
  std::vector<std::pair<std::int64_t, std::int64_t>> others;
  for (std::size_t i = 1; i < starts.size(); ++i) others.emplace_back(starts[i], ends[i]);
  std::sort(others.begin(), others.end());
  const std::int64_t quarter = 4 * kMiB;
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
      {quarter, 2 * quarter - 1}, {2 * quarter, 3 * quarter - 1}, {3 * quarter, 4 * quarter - 1}};
  EXPECT_EQ(others, expected);
  EXPECT_EQ(server.headRequests(), 3);

  server.release();
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
}

TEST_F(DownloadPlan, WithoutRangesTheOtherConnectionsFetchNothing) {
  const ServedFile file = servedFile(8 * kMiB, 4);
  FaultServer server(file, Faults{.ranges = false, .headsBeforeAnswers = 3});
  const XL_TASK task = startDownload(server, "image.gho");
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(server.bodyBytesReceived(), 8 * kMiB);
}

}  // namespace
}  // namespace starsail::engine::testing
