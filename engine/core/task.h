// One download task as the engine's callers see it: created paused, started, stopped, deleted,
// and queried at any time. Its download runs on a thread of its own.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/download_run.h"
#include "engine/core/fail_code.h"
#include "engine/core/progress.h"
#include "engine/core/settings.h"
#include "engine/core/target_claims.h"
#include "engine/core/task_request.h"
#include "engine/core/thread_reaper.h"

namespace starsail::engine {

struct TaskSnapshot {
  std::int32_t state = XL_STAT_PAUSED;
  FailCode failCode = FailCode::none;
  std::string fileName;  // UTF-8; the name the file has (or will have) in its folder
  ProgressView progress;
  float fraction = 0.0f;
  std::string sha256;  // of a complete task, when it was computed while downloading
};

class Task {
 public:
  Task(TaskRequest request, Settings settings, TargetClaims& claims, ThreadReaper& reaper);
  ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  bool start();
  void stop();
  void remove();
  // Stops the task and waits for its thread.
  void shutdown();
  TaskSnapshot snapshot() const;

 private:
  void runThread();
  void runUntilDone();
  bool running() const { return state_ == XL_STAT_STARTING || state_ == XL_STAT_STOPPING; }
  void requestStop();  // with mutex_ held

  const TaskRequest request_;
  const Settings settings_;
  TargetClaims& claims_;
  ThreadReaper& reaper_;
  const std::optional<std::filesystem::path> claimKey_;

  mutable std::mutex mutex_;
  // XL_STAT_STARTING stands for the whole run; snapshot() shows it as downloading once the
  // server has answered.
  std::int32_t state_ = XL_STAT_PAUSED;
  FailCode failCode_ = FailCode::none;
  bool deleted_ = false;
  bool runAgain_ = false;  // started again while stopping
  bool complete_ = false;
  std::atomic<bool> stopWanted_{false};
  std::string fileName_;
  std::string sha256_;
  DownloadRun* run_ = nullptr;
  std::thread thread_;
  Progress progress_;
};

}  // namespace starsail::engine
