// A partial download whose data file was damaged while its journal was kept: resumed only when
// the file still fits the journal's stamp, else downloaded again from nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "engine/core/journal.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/engine/support/resume_checks.h"

namespace starsail::engine::testing {
namespace {

// A partial file that no longer fits its journal is not resumed: its bytes are not the ones
// the journal counts as done.
struct DamageCase {
  const char* label;
  // Runs on the data file while the task is paused; the journal is left as it was.
  std::function<void(const std::filesystem::path& part)> damage;
  // Whether the restart must go on from the journal; the finished file must match the server's in
  // both cases.
  bool resumed;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.label; }

// EngineFixture already brings the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring a second one.
class DamagedPart : public EngineFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPart, IsResumedOnlyWhenItStillFitsItsJournal) {
  const DamageCase& c = GetParam();
  const ServedFile file = servedFile(16 * kMiB, 1);
  FaultServer server(file, Faults{.holdAfter = 10 * kMiB});
  const XL_TASK task = startDownload(server, "image.gho");
  // Stopping after 6 MiB, with the server holding at 10 of 16 MiB, keeps the task from finishing
  // before the stop.
  waitForProgress(task, 6 * kMiB);
  engine->XL_StopTask(task);
  // The journal is read and the data file damaged only once the task reports the pause, as a
  // running task could still change both.
  const TaskInfo paused = waitForState(task, XL_STAT_PAUSED);
  const auto journal = parseJournal(fileText(saveTo / "image.gho.part.journal"));
  ASSERT_TRUE(journal);
  c.damage(saveTo / "image.gho.part");

  // Both counts are taken before the restart, so that what was fetched before the pause is not
  // charged to the resume.
  const std::uint64_t receivedBefore = server.bodyBytesReceived();
  const std::size_t requestsBefore = server.rangeStarts().size();
  server.release();
  ASSERT_EQ(engine->XL_StartTask(task), 1);
  EXPECT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  EXPECT_TRUE(fileBytes(saveTo / "image.gho") == file.bytes) << "the file differs from the server's";
  const std::uint64_t fetched = server.bodyBytesReceived() - receivedBefore;
  const auto starts = server.rangeStarts();
  if (c.resumed) {
    expectResumedFrom(*journal, starts, requestsBefore);
    // With 7 MiB done, 9 MiB are missing; each request since the restart may add up to
    // kInFlightPerRequest on top.
    const std::uint64_t missing = 16 * kMiB - static_cast<std::uint64_t>(paused.downloaded);
    EXPECT_LE(fetched, missing + (starts.size() - requestsBefore) * kInFlightPerRequest);
  } else {
    EXPECT_GE(fetched, 16 * kMiB) << "resumed from a damaged file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPart,
    ::testing::Values(DamageCase{"intact", [](const std::filesystem::path&) {}, true},
                      DamageCase{"emptied", [](const std::filesystem::path& part) { std::filesystem::resize_file(part, 0); },
                                 false},
                      DamageCase{"cut_short",
                                 [](const std::filesystem::path& part) {
                                   std::filesystem::resize_file(part, std::filesystem::file_size(part) / 2);
                                 },
                                 false},
                      DamageCase{"put_back_from_before",
                                 [](const std::filesystem::path& part) {
                                   const auto size = std::filesystem::file_size(part);
                                   const auto then = std::filesystem::last_write_time(part) - std::chrono::hours(1);
                                   std::filesystem::remove(part);
                                   // The zeros have the old length, so the size still fits and the
                                   // time, set back an hour, is what differs. The temporary stream
                                   // closes at the end of this statement, before the time is set;
                                   // a later write would renew it.
                                   std::ofstream(part, std::ios::binary) << std::string(size, '\0');
                                   std::filesystem::last_write_time(part, then);
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace starsail::engine::testing
