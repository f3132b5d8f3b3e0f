/*
 * Wraps the engine's create and query calls in parameter and info records built afresh for each
 * call, and builds waiting on top: waitUntil repeats queryTask until a condition holds. A record
 * that cannot be built, or a wait that takes too long, throws, which gtest reports as a failed
 * test. The readers load whole files for comparison.
 */
#include "tests/engine/support/task_driver.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "download/task_info_record.h"
#include "download/task_param_record.h"

namespace starsail::engine::testing {

XL_TASK createTask(EngineLibrary& engine, const std::string& url, const std::filesystem::path& folder,
                   const std::string& fileName, TaskOptions options) {
  TaskParamRecord param;
  if (!param.build(url, options.referer, {}, fileName, folder.string(), false, options.disableAutoRename, options.resume)) {
    throw std::runtime_error("cannot build the task parameters");
  }
  return engine.XL_CreateTask(param.data());
}

TaskInfo queryTask(EngineLibrary& engine, XL_TASK task) {
  TaskInfoRecord record;
  if (!record.build()) throw std::runtime_error("cannot build the task info record");
  // A refused query gives a default TaskInfo with stat 0 rather than an error, so waitUntil goes
  // on polling unless its condition accepts that.
  if (!engine.XL_QueryTaskInfoEx(task, record.data())) return TaskInfo{};
  // Filled by position, so the order must match the fields of TaskInfo.
  return TaskInfo{record.stat(),       record.fail_code(), record.szFilename(),      record.nTotalSize(),
                  record.nTotalDownload(), record.fPercent(), record.nSrcTotal(),   record.nSrcUsing(),
                  record.nSpeed(),     record.bIsOriginUsable()};
}

TaskInfo waitUntil(EngineLibrary& engine, XL_TASK task, const std::function<bool(const TaskInfo&)>& until,
                   std::vector<int>* states) {
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  for (;;) {
    const TaskInfo info = queryTask(engine, task);
    // Only changes are kept: polls that see 5, 5, 4 append 5 and 4. A state that passes between
    // two polls is missed.
    if (states && (states->empty() || states->back() != info.stat)) states->push_back(info.stat);
    if (until(info)) return info;
    if (std::chrono::steady_clock::now() > giveUpAt) throw std::runtime_error("the task never reached the state");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the program polls on a timer, too
  }
}

bool isFinal(const TaskInfo& info) { return info.stat == XL_STAT_COMPLETE || info.stat == XL_STAT_CANCELLED; }

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
  // A file that cannot be opened reads as empty, without an error.
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fileText(const std::filesystem::path& file) {
  const auto bytes = fileBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace starsail::engine::testing
