// A task's life through the seven functions: its states, stop and resume, delete, the engine's
// shutdown, what happens to a file already there, and two tasks for one file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/journal.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/engine/support/resume_checks.h"
#include "util/sha256.h"

namespace starsail::engine::testing {
namespace {

using EngineTask = EngineFixture;

// Creates the folder first, since an ofstream does not. The temporary stream closes at the end of
// its statement, so the text is in the file on return.
void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST_F(EngineTask, GoesFromPausedThroughStartingAndDownloadingToComplete) {
  const ServedFile file = servedFile(16 * kMiB, 1);
  // The hold at 8 of 16 MiB keeps the task from completing before the midway checks, so percent
  // must lie strictly between 0 and 1 there.
  FaultServer server(file, Faults{.holdAfter = 8 * kMiB});
  const XL_TASK task = createTask(*engine, server.url(), saveTo, "image.gho");
  EXPECT_EQ(queryTask(*engine, task).stat, XL_STAT_PAUSED);

  // Both waits append to this one list. It starts empty after the check for the paused state, so
  // it holds only what is seen once the task was started.
  std::vector<int> states;
  ASSERT_EQ(engine->XL_StartTask(task), 1);
  // Every connection opens at the start; the hold keeps them all alive.
  const TaskInfo midway = waitUntil(
      *engine, task,
      [](const TaskInfo& i) { return i.stat == XL_STAT_DOWNLOADING && i.downloaded > 0 && i.sources >= 2; }, &states);
  EXPECT_EQ(midway.totalSize, static_cast<std::int64_t>(16 * kMiB));
  EXPECT_GT(midway.percent, 0.0f);
  EXPECT_LT(midway.percent, 1.0f);
  EXPECT_GT(midway.speed, 0);
  EXPECT_TRUE(midway.originUsable);

  server.release();
  float highestBeforeComplete = 0;
  const TaskInfo done = waitUntil(
      *engine, task,
      [&](const TaskInfo& i) {
        // Sampled at every poll before completion, to show that percent reaches 1 only together
        // with the complete state, not while the last work is still going on.
        if (i.stat != XL_STAT_COMPLETE) highestBeforeComplete = std::max(highestBeforeComplete, i.percent);
        return isFinal(i);
      },
      &states);
  EXPECT_EQ(done.stat, XL_STAT_COMPLETE);
  EXPECT_EQ(done.percent, 1.0f);
  EXPECT_LT(highestBeforeComplete, 1.0f);
  // 5 may pass too quickly to be seen; nothing but 5, 3 and 4 may appear.
  EXPECT_TRUE(std::all_of(states.begin(), states.end(), [](int s) { return s == 5 || s == 3 || s == 4; }));
  EXPECT_EQ(states.back(), XL_STAT_COMPLETE);
}

TEST_F(EngineTask, StopKeepsThePartialFileAndStartContinuesIt) {
  const ServedFile file = servedFile(48 * kMiB, 1);
  // The hold leaves 16 of the 48 MiB unsent, so the stop is sure to find the task unfinished, and
  // the wait for 24 MiB gives the resume a large done part to keep.
  FaultServer server(file, Faults{.holdAfter = 32 * kMiB});
  const XL_TASK task = startDownload(server, "image.gho");
  waitForProgress(task, 24 * kMiB);

  ASSERT_EQ(engine->XL_StopTask(task), 1);
  const TaskInfo paused = waitForState(task, XL_STAT_PAUSED);
  EXPECT_EQ(paused.speed, 0);
  EXPECT_EQ(paused.sourcesUsing, 0);
  EXPECT_FALSE(std::filesystem::exists(saveTo / "image.gho"));
  // Read before the restart, so that it shows what was done at the stop; the resume's requests are
  // judged against this copy further down.
  const auto journal = parseJournal(fileText(saveTo / "image.gho.part.journal"));
  ASSERT_TRUE(journal);
  ASSERT_TRUE(std::filesystem::exists(saveTo / "image.gho.part"));

  // The server's records run over its whole life. Range starts from this index on, and body bytes
  // above the count taken next, belong to the resume.
  const std::size_t requestsBeforeResume = server.rangeStarts().size();
  const std::uint64_t receivedBeforeResume = server.bodyBytesReceived();
  // Room for the 64 hex digits of a SHA-256 and the closing zero.
  char digest[65] = {};
  EXPECT_EQ(engine->XL_QueryTaskSha256(task, digest), 0) << "a digest before the file is complete";
  server.release();
  ASSERT_EQ(engine->XL_StartTask(task), 1);
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  // The resume read the done part again: the digest is that of the whole file.
  ASSERT_EQ(engine->XL_QueryTaskSha256(task, digest), 1);
  EXPECT_EQ(std::string(digest), sha256Hex(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size())));

  const auto starts = server.rangeStarts();
  expectResumedFrom(*journal, starts, requestsBeforeResume);
  // Fetched again: what was missing, and what the resume's requests had on their way when
  // pieces they were fetching were taken over.
  const std::uint64_t missing = 48 * kMiB - static_cast<std::uint64_t>(paused.downloaded);
  // For example, with 28 MiB downloaded at the stop, 20 MiB are missing; each request of the
  // resume may add kInFlightPerRequest, which is 256 KiB plus two receive chunks.
  const std::uint64_t requestsMade = starts.size() - requestsBeforeResume;
  EXPECT_LE(server.bodyBytesReceived() - receivedBeforeResume, missing + requestsMade * kInFlightPerRequest);
}

TEST_F(EngineTask, StopEndsTransfersThatKeepDelivering) {
  // A slow link that never goes quiet: at this rate the file takes minutes, so a stop the
  // transfers do not see ends in the download going on, never in a pause.
  const ServedFile file = servedFile(32 * kMiB, 1);
  // 32 MiB at 192 KiB a second take about 170 seconds, a little less than the three minutes
  // waitUntil allows.
  FaultServer server(file, Faults{.bytesPerSecond = 192 * 1024});
  const XL_TASK task = startDownload(server, "image.gho");
  waitForProgress(task, 1);

  ASSERT_EQ(engine->XL_StopTask(task), 1);
  // Returns on whatever state follows downloading and stopping, so a download that ran on to its
  // end fails the check for the pause instead of being polled until the time-out.
  const TaskInfo paused = waitUntil(*engine, task, [](const TaskInfo& i) {
    return i.stat != XL_STAT_DOWNLOADING && i.stat != XL_STAT_STOPPING;
  });
  ASSERT_EQ(paused.stat, XL_STAT_PAUSED);
  EXPECT_LT(paused.downloaded, static_cast<std::int64_t>(file.bytes.size()));
  EXPECT_FALSE(std::filesystem::exists(saveTo / "image.gho"));

  server.release();  // the link is fast again
  ASSERT_EQ(engine->XL_StartTask(task), 1);
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
}

TEST_F(EngineTask, DeleteReportsCancelledWithoutAFailureCode) {
  FaultServer server(servedFile(16 * kMiB, 1), Faults{.holdAfter = 4 * kMiB});
  const XL_TASK task = startDownload(server, "image.gho");
  waitForProgress(task, 1);
  // The delete follows without waiting for the pause, so it may reach the task while it is still
  // stopping.
  engine->XL_StopTask(task);
  ASSERT_EQ(engine->XL_DeleteTask(task), 1);
  // Failed tasks end in this same state; the code 0 is what tells a deletion from a failure.
  const TaskInfo deleted = waitForState(task, XL_STAT_CANCELLED);
  EXPECT_EQ(deleted.failCode, 0);
  // Deletion is final: the handle can be queried but not started again.
  EXPECT_EQ(engine->XL_StartTask(task), 0);
  EXPECT_EQ(queryTask(*engine, task).stat, XL_STAT_CANCELLED);  // a deleted handle still answers
  EXPECT_FALSE(std::filesystem::exists(saveTo / "image.gho"));
}

TEST_F(EngineTask, UnInitStopsEveryTaskAndANewEngineResumesThem) {
  const ServedFile first = servedFile(16 * kMiB, 1);
  const ServedFile second = servedFile(12 * kMiB, 2);
  // Both servers hold back part of their file, so both tasks are unfinished when the engine shuts
  // down.
  FaultServer firstServer(first, Faults{.holdAfter = 6 * kMiB});
  FaultServer secondServer(second, Faults{.holdAfter = 6 * kMiB});
  const XL_TASK a = startDownload(firstServer, "a.gho");
  const XL_TASK b = startDownload(secondServer, "b.gho");
  waitForProgress(a, 1);
  waitForProgress(b, 1);

  ASSERT_EQ(engine->XL_UnInit(), 1);
  std::vector<std::uint8_t> record(1429);
  // Handles do not outlive the shutdown, unlike that of a deleted task, which still answers.
  EXPECT_EQ(engine->XL_QueryTaskInfoEx(a, record.data()), 0);
  // The part file and journal of each task have to be on disk once XL_UnInit returns, since a new
  // engine has nothing else to resume from.
  for (const char* name : {"a.gho.part", "a.gho.part.journal", "b.gho.part", "b.gho.part.journal"}) {
    EXPECT_TRUE(std::filesystem::exists(saveTo / name)) << name;
  }

  // Needed before the new tasks: without a running engine XL_CreateTask returns null.
  ASSERT_EQ(engine->XL_Init(), 1);
  firstServer.release();
  secondServer.release();
  const XL_TASK a2 = startDownload(firstServer, "a.gho");
  const XL_TASK b2 = startDownload(secondServer, "b.gho");
  EXPECT_EQ(waitUntil(*engine, a2, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_EQ(waitUntil(*engine, b2, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "a.gho") == first.bytes);
  EXPECT_TRUE(fileBytes(saveTo / "b.gho") == second.bytes);
}

TEST_F(EngineTask, AnExistingFileIsReplacedOnlyByACompleteDownload) {
  writeText(saveTo / "image.gho", "the image downloaded last time");
  {
    // Answers every request with 404. The HTTP status comes back as the task's fail code, and the
    // old file must survive the failure.
    FaultServer failing(servedFile(kMiB, 1), Faults{.status = 404});
    const XL_TASK task = startDownload(failing, "image.gho");
    EXPECT_EQ(waitUntil(*engine, task, isFinal).failCode, 404);
    EXPECT_EQ(fileText(saveTo / "image.gho"), "the image downloaded last time");
  }
  const ServedFile file = servedFile(16 * kMiB, 2);
  FaultServer server(file, Faults{.holdAfter = 8 * kMiB});
  const XL_TASK task = startDownload(server, "image.gho");
  waitForProgress(task, 1);
  // At most half of the new file has gone out by now, and the final name must still hold the old
  // content; the new file takes its place only at completion.
  EXPECT_EQ(fileText(saveTo / "image.gho"), "the image downloaded last time");
  server.release();
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
}

TEST_F(EngineTask, WithAutoRenameAnExistingFileStaysAndTheNewOneGetsAFreeName) {
  writeText(saveTo / "image.gho", "keep me");
  const ServedFile file = servedFile(2 * kMiB, 1);
  FaultServer server(file);
  const XL_TASK task = startDownload(server, "image.gho", TaskOptions{.disableAutoRename = false});
  const TaskInfo done = waitUntil(*engine, task, isFinal);
  EXPECT_EQ(done.stat, XL_STAT_COMPLETE);
  // The task reports the name it really used, not the one asked for, so a caller can find the
  // file.
  EXPECT_EQ(done.fileName, "image (1).gho");
  EXPECT_EQ(fileText(saveTo / "image.gho"), "keep me");
  EXPECT_TRUE(fileBytes(saveTo / "image (1).gho") == file.bytes);
}

TEST_F(EngineTask, WithoutResumeAPartialFileIsDownloadedAgain) {
  const ServedFile file = servedFile(16 * kMiB, 1);
  FaultServer server(file, Faults{.holdAfter = 8 * kMiB});
  const XL_TASK first = startDownload(server, "image.gho");
  waitForProgress(first, 4 * kMiB);
  engine->XL_StopTask(first);
  waitForState(first, XL_STAT_PAUSED);

  const std::uint64_t receivedBefore = server.bodyBytesReceived();
  server.release();
  // A new task is needed, as the resume option goes into the parameter record at creation. It has
  // the same target as the paused one and so finds that one's part file.
  const XL_TASK again = startDownload(server, "image.gho", TaskOptions{.resume = false});
  EXPECT_EQ(waitUntil(*engine, again, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  // The whole file has to arrive again. Had the 4 MiB or more of the first run been kept, only
  // about 12 MiB would have been missing.
  EXPECT_GE(server.bodyBytesReceived() - receivedBefore, 16 * kMiB);
}

TEST_F(EngineTask, ASecondTaskForTheSameFileTakesTheDownloadOver) {
  const ServedFile file = servedFile(16 * kMiB, 1);
  FaultServer server(file, Faults{.holdAfter = 8 * kMiB});
  const XL_TASK first = startDownload(server, "image.gho");
  waitForProgress(first, 1);

  const XL_TASK second = startDownload(server, "image.gho");
  // Both tasks lead to the same part file, so the first has to give way. It ends paused with code
  // 0, as after a stop, not as a failure.
  EXPECT_EQ(waitForState(first, XL_STAT_PAUSED).failCode, 0);
  // Released only once the first task has paused, so the takeover happens in mid-download and not
  // after either task has finished.
  server.release();
  EXPECT_EQ(waitUntil(*engine, second, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes);
  // The first task stays paused, even though the file it was for is now complete.
  EXPECT_EQ(queryTask(*engine, first).stat, XL_STAT_PAUSED);
}

// `emptyFolder` is a flag because the cases are built before any fixture exists, so they cannot
// refer to its saveTo.
struct BadTaskCase {
  const char* label;
  std::string url;
  std::string fileName;
  bool emptyFolder;
};

// gtest finds this by argument-dependent lookup; without it a case would be printed as raw bytes.
void PrintTo(const BadTaskCase& c, std::ostream* out) { *out << c.label; }

class BadTask : public EngineFixture, public ::testing::WithParamInterface<BadTaskCase> {};

TEST_P(BadTask, FailsWithTheBadTaskCode) {
  const BadTaskCase& c = GetParam();
  const XL_TASK task = createTask(*engine, c.url, c.emptyFolder ? std::filesystem::path() : saveTo, c.fileName);
  // Creation accepts even a bad task and returns a handle; the fault shows only after the start,
  // as a state and a code.
  ASSERT_NE(task, nullptr);
  engine->XL_StartTask(task);
  const TaskInfo info = waitUntil(*engine, task, isFinal);
  EXPECT_EQ(info.stat, XL_STAT_CANCELLED);
  EXPECT_EQ(info.failCode, XL_FAIL_BAD_TASK);
}

// The labels become part of the test names, so they must be unique and consist of letters, digits
// and underscores. No server runs for these cases, as each one is already wrong in its parameters.
INSTANTIATE_TEST_SUITE_P(Cases, BadTask,
                         ::testing::Values(BadTaskCase{"no_address", "", "a.gho", false},
                                           BadTaskCase{"not_http", "ftp://127.0.0.1/a.gho", "a.gho", false},
                                           BadTaskCase{"path_in_name", "http://127.0.0.1:9/a", "../a.gho", false},
                                           BadTaskCase{"no_name", "http://127.0.0.1:9/a", "", false},
                                           BadTaskCase{"no_folder", "http://127.0.0.1:9/a", "a.gho", true}),
                         [](const ::testing::TestParamInfo<BadTaskCase>& row) { return std::string(row.param.label); });

TEST_F(EngineTask, NullRecordsAndUnknownHandlesAreRefused) {
  std::vector<std::uint8_t> record(1429);
  EXPECT_EQ(engine->XL_CreateTask(nullptr), nullptr);
  // An invented handle. The engine has to look handles up as plain values, since following this
  // one as a pointer would crash.
  EXPECT_EQ(engine->XL_QueryTaskInfoEx(reinterpret_cast<XL_TASK>(999), record.data()), 0);
  EXPECT_EQ(engine->XL_StartTask(nullptr), 0);
  const XL_TASK task = createTask(*engine, "http://127.0.0.1:9/a", saveTo, "a.gho");
  EXPECT_EQ(engine->XL_QueryTaskInfoEx(task, nullptr), 0);
  // 0x7FFFFFFF is the largest value of a signed 32-bit int, so a handle cannot simply be a 64-bit
  // address.
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(task), 0x7FFFFFFFu) << "a handle fits the program's 32-bit int";
}

TEST_F(EngineTask, NoTaskBeforeTheEngineStarts) {
  // The fixture hands over an engine that is already running, so it is shut down first to get one
  // that is not started.
  engine->XL_UnInit();
  EXPECT_EQ(createTask(*engine, "http://127.0.0.1:9/a", saveTo, "a.gho"), nullptr);
}

}  // namespace
}  // namespace starsail::engine::testing
