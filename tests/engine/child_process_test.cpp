// Downloads in a process of their own: killed half-way and resumed, and on a disk that fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/core/journal.h"
#include "tests/engine/support/child_process.h"
#include "tests/engine/support/engine_fixture.h"

namespace starsail::engine::testing {
namespace {

struct ChildLine {
  int stat = 0;
  int failCode = 0;
  long long downloaded = 0;
  long long total = 0;
};

std::optional<ChildLine> readChildLine(ChildProcess& child) {
  const auto line = child.readLine();
  if (!line) return std::nullopt;
  ChildLine parsed;
  std::istringstream(*line) >> parsed.stat >> parsed.failCode >> parsed.downloaded >> parsed.total;
  return parsed;
}

using ChildDownload = EngineFixture;

TEST_F(ChildDownload, KilledHalfWayItResumesWithTheSameBytesFetchingFarLessThanTheFile) {
  const std::size_t size = 48 * kMiB;
  const ServedFile file = servedFile(size, 7);
  FaultServer server(file, Faults{.holdAfter = 36 * kMiB});
  const std::filesystem::path childEngine = folder / "child-engine";
  EngineLibrary copy(XLDL_LIBRARY, childEngine, kTestSettings);  // the child loads this copy

  ChildProcess child({XLDL_FETCH, (childEngine / "libxldl.so").string(), server.url(), saveTo.string(), "image.gho"});
  // Each line the child prints is a poll of its task; meanwhile its journal must come to
  // record two thirds of the file as done.
  const auto journalFile = saveTo / "image.gho.part.journal";
  std::uint64_t journalDone = 0;
  while (journalDone < 32 * kMiB) {
    ASSERT_TRUE(readChildLine(child)) << "the child ended before two thirds of the file were recorded";
    const auto journal = parseJournal(fileText(journalFile));
    const auto table = journal ? SegmentTable::restored(journal->segments, size) : std::nullopt;
    if (table) journalDone = table->doneBytes();
  }
  child.kill();
  child.wait();
  ASSERT_FALSE(std::filesystem::exists(saveTo / "image.gho"));
  // Whatever the last journal counts as done is in the data file, byte for byte.
  const auto journal = parseJournal(fileText(journalFile));
  ASSERT_TRUE(journal);
  const std::vector<std::uint8_t> part = fileBytes(saveTo / "image.gho.part");
  for (const Segment& s : journal->segments) {
    ASSERT_LE(s.next, part.size());
    EXPECT_TRUE(std::equal(part.begin() + static_cast<std::ptrdiff_t>(s.start), part.begin() + static_cast<std::ptrdiff_t>(s.next),
                           file.bytes.begin() + static_cast<std::ptrdiff_t>(s.start)))
        << "bytes from " << s.start << " recorded before they were written";
  }

  const std::uint64_t receivedBeforeResume = server.bodyBytesReceived();
  const int requestsBeforeResume = server.requests();
  server.release();
  const XL_TASK task = startDownload(server, "image.gho");
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  // Fetched again: what the journal did not have, and what the resume's requests had on their
  // way when pieces they were fetching were taken over.
  const std::uint64_t fetchedAgain = server.bodyBytesReceived() - receivedBeforeResume;
  const auto requestsMade = static_cast<std::uint64_t>(server.requests() - requestsBeforeResume);
  RecordProperty("fetched_again_bytes", std::to_string(fetchedAgain));
  EXPECT_LE(fetchedAgain, size - journalDone + requestsMade * kInFlightPerRequest);
}

TEST_F(ChildDownload, AFullDiskEndsTheTaskWithTheNoSpaceCode) {
  FaultServer server(servedFile(8 * kMiB, 1));
  ChildProcess child({XLDL_FETCH, XLDL_LIBRARY, server.url(), saveTo.string(), "image.gho", std::to_string(2 * kMiB)});
  std::optional<ChildLine> last;
  while (const auto line = readChildLine(child)) last = line;
  EXPECT_EQ(child.wait(), 0);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->stat, XL_STAT_CANCELLED);
  EXPECT_EQ(last->failCode, XL_FAIL_NO_SPACE);
  EXPECT_FALSE(std::filesystem::exists(saveTo / "image.gho"));
}

}  // namespace
}  // namespace starsail::engine::testing
