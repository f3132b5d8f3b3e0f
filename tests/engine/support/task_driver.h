// Drives engine tasks the way the program does: the parameter record built with
// TaskParamRecord, the state read through TaskInfoRecord, polled at short intervals.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/support/engine_library.h"

namespace starsail::engine::testing {

struct TaskInfo {
  int stat = 0;
  int failCode = 0;
  std::string fileName;
  std::int64_t totalSize = 0;
  std::int64_t downloaded = 0;
  float percent = 0;
  int sources = 0;
  int sourcesUsing = 0;
  int speed = 0;
  bool originUsable = false;
};

struct TaskOptions {
  bool disableAutoRename = true;
  bool resume = true;
  std::string referer;  // sent with every request; lets a server's log tell runs apart
};

XL_TASK createTask(EngineLibrary& engine, const std::string& url, const std::filesystem::path& folder,
                   const std::string& fileName, TaskOptions options = {});
TaskInfo queryTask(EngineLibrary& engine, XL_TASK task);
// Polls until `until` holds (or a generous safety limit passes, which fails the test);
// every state seen on the way is appended to `states` when given.
TaskInfo waitUntil(EngineLibrary& engine, XL_TASK task, const std::function<bool(const TaskInfo&)>& until,
                   std::vector<int>* states = nullptr);
bool isFinal(const TaskInfo& info);  // complete or cancelled/failed

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file);
std::string fileText(const std::filesystem::path& file);

}  // namespace starsail::engine::testing
