/*
 * Keeps a table of tasks by handle and passes each call on to the task it names. The mutex guards
 * the table and the running flag, but not the work on a task: callers copy a shared pointer under
 * the lock and use it after letting go. Tasks can be created only between init and uninit.
 */
#include "engine/core/engine.h"

#include "engine/core/http_session.h"

namespace starsail::engine {

Engine& Engine::instance() {
  static Engine* const engine = new Engine;
  return *engine;
}

bool Engine::init(const Settings& settings) {
  std::lock_guard lock(mutex_);
  // A second init succeeds but leaves the settings of the first in force.
  if (running_) return true;
  if (!transportStartup()) return false;
  settings_ = settings;
  running_ = true;
  return true;
}

void Engine::uninit() {
  std::map<Handle, std::shared_ptr<Task>> tasks;
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    running_ = false;
    // Emptying the table under the lock makes later lookups fail at once, while the slow stopping
    // below runs without holding up other callers.
    tasks.swap(tasks_);
  }
  for (auto& [handle, task] : tasks) task->stop();  // all stop together...
  for (auto& [handle, task] : tasks) task->shutdown();  // ...then each is waited for
  reaper_.drain();  // threads that ended on their own go before their tasks
  tasks.clear();
  transportShutdown();
}

Engine::Handle Engine::create(TaskRequest request) {
  std::lock_guard lock(mutex_);
  if (!running_) return 0;
  // The counter is not reset by uninit, so a handle from an earlier session finds nothing.
  const Handle handle = nextHandle_++;
  tasks_.emplace(handle, std::make_shared<Task>(std::move(request), settings_, claims_, reaper_));
  return handle;
}

std::shared_ptr<Task> Engine::find(Handle handle) {
  std::lock_guard lock(mutex_);
  const auto found = tasks_.find(handle);
  return found == tasks_.end() ? nullptr : found->second;
}

bool Engine::start(Handle handle) {
  const auto task = find(handle);
  return task && task->start();
}

bool Engine::stop(Handle handle) {
  const auto task = find(handle);
  if (task) task->stop();
  return task != nullptr;
}

bool Engine::remove(Handle handle) {
  const auto task = find(handle);
  if (task) task->remove();  // it stays, reporting "cancelled", for callers that still ask
  return task != nullptr;
}

std::optional<TaskSnapshot> Engine::query(Handle handle) {
  const auto task = find(handle);
  if (!task) return std::nullopt;
  return task->snapshot();
}

}  // namespace starsail::engine
