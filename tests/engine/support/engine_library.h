// The engine as its callers see it: the functions of a loaded libxldl.so.
#pragma once
#include <filesystem>
#include <string>

#include "engine/include/xldl.h"

namespace starsail::engine::testing {

class EngineLibrary {
 public:
  // Loads the library at `path`.
  explicit EngineLibrary(const std::filesystem::path& path);
  // Loads a private copy of `library`, placed in `folder` with `settings` as its
  // download/xldl.ini: each copy is an engine of its own.
  EngineLibrary(const std::filesystem::path& library, const std::filesystem::path& folder, const std::string& settings);
  ~EngineLibrary();
  EngineLibrary(const EngineLibrary&) = delete;
  EngineLibrary& operator=(const EngineLibrary&) = delete;

  int (*XL_Init)() = nullptr;
  int (*XL_UnInit)() = nullptr;
  XL_TASK (*XL_CreateTask)(const void*) = nullptr;
  int (*XL_StartTask)(XL_TASK) = nullptr;
  int (*XL_StopTask)(XL_TASK) = nullptr;
  int (*XL_DeleteTask)(XL_TASK) = nullptr;
  int (*XL_QueryTaskInfoEx)(XL_TASK, void*) = nullptr;
  int (*XL_QueryTaskSha256)(XL_TASK, char*) = nullptr;

 private:
  void load(const std::filesystem::path& path);
  void* handle_ = nullptr;
};

}  // namespace starsail::engine::testing
