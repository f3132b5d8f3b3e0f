/*
 * Drives one engine task from creation to deletion on the calling thread. Both records are built
 * before the task is created, and the info record is then polled until it shows completion,
 * cancellation or a fail code. Once created, the task is stopped and deleted whichever way the
 * polling ends.
 */
#include "download/engine_fetch.h"

#include <chrono>
#include <thread>

#include "download/engine_binding.h"
#include "download/task_info_record.h"
#include "download/task_param_record.h"
#include "platform/files.h"
#include "platform/log.h"

namespace starsail {

bool fetchThroughEngine(const std::string& url, const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  // Without a backslash there is no folder to hand over. The folder part keeps its backslash:
  // "c:\a\b.wim" splits into "c:\a\" and "b.wim".
  if (slash == std::string::npos) return false;
  TaskParamRecord param;
  TaskInfoRecord info;
  if (!param.build(url, {}, {}, path.substr(slash + 1), pathForLibraries(path.substr(0, slash + 1)), false, true, false) ||
      !info.build())
    return false;
  const int task = xldl::createTask(param.data());
  if (task == 0) {
    logLine("download task not created for " + url);
    return false;
  }
  xldl::startTask(task);
  logLine("download of " + url + " -> " + path + " started");
  bool complete = false;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // A query that fills nothing says nothing about the task, so the record is not read and the
    // wait goes on.
    if (xldl::queryTaskInfo(task, info.data()) == 0) continue;
    if (info.stat() == TaskInfoRecord::stateComplete) {
      complete = true;
      break;
    }
    if (info.stat() == TaskInfoRecord::stateCancelled || info.fail_code() != 0) {
      logLine("download of " + url + " failed, fail code " + std::to_string(info.fail_code()));
      break;
    }
  }
  xldl::stopTask(task);
  xldl::deleteTask(task);
  return complete && fileSize(path).has_value();
}

}  // namespace starsail
