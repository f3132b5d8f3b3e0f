// The engine's tasks by handle, between XL_Init and XL_UnInit.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/settings.h"
#include "engine/core/target_claims.h"
#include "engine/core/task.h"
#include "engine/core/task_request.h"
#include "engine/core/thread_reaper.h"

namespace starsail::engine {

class Engine {
 public:
  using Handle = std::uintptr_t;  // 0 is no task

  // The process's engine. It is never destroyed: joining task threads while the library is
  // unloaded would deadlock on Windows; XL_UnInit is the orderly end.
  static Engine& instance();

  bool init(const Settings& settings);
  void uninit();
  Handle create(TaskRequest request);
  bool start(Handle handle);
  bool stop(Handle handle);
  bool remove(Handle handle);
  std::optional<TaskSnapshot> query(Handle handle);

 private:
  std::shared_ptr<Task> find(Handle handle);

  std::mutex mutex_;
  bool running_ = false;
  Settings settings_;
  Handle nextHandle_ = 1;
  std::map<Handle, std::shared_ptr<Task>> tasks_;
  TargetClaims claims_;
  ThreadReaper reaper_;  // joins each task's thread when its run is over
};

}  // namespace starsail::engine
