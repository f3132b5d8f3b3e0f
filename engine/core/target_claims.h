// At most one task writes to a given target file. A task that wants a target another task
// holds asks the holder to stop and waits until it has let go; so creating a task again for a
// file that is still downloading takes the download over, continuing from its journal.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

namespace starsail::engine {

class TargetClaims {
 public:
  // Waits until `target` is free and takes it, registering how to ask this holder to stop.
  // Gives up (false) as soon as `givingUp` returns true; call wake() to have it checked.
  bool acquire(const std::filesystem::path& target, std::function<void()> stopHolder,
               const std::function<bool()>& givingUp);
  void release(const std::filesystem::path& target);
  void wake();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::filesystem::path, std::function<void()>> holders_;
};

}  // namespace starsail::engine
