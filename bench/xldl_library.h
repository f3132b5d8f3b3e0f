// The engine library loaded at run time, the way the program loads it: the seven exported
// functions looked up by name. Unloaded when this goes.
#pragma once
#include <filesystem>

#include "engine/include/xldl.h"

namespace starsail::bench {

class XldlLibrary {
 public:
  // Throws std::runtime_error when the library or one of its functions cannot be had.
  explicit XldlLibrary(const std::filesystem::path& file);
  ~XldlLibrary();
  XldlLibrary(const XldlLibrary&) = delete;
  XldlLibrary& operator=(const XldlLibrary&) = delete;

  decltype(&XL_Init) init = nullptr;
  decltype(&XL_UnInit) uninit = nullptr;
  decltype(&XL_CreateTask) createTask = nullptr;
  decltype(&XL_StartTask) startTask = nullptr;
  decltype(&XL_StopTask) stopTask = nullptr;
  decltype(&XL_DeleteTask) deleteTask = nullptr;
  decltype(&XL_QueryTaskInfoEx) queryTaskInfoEx = nullptr;
  decltype(&XL_QueryTaskSha256) queryTaskSha256 = nullptr;  // null in an engine without it

 private:
  template <class Function>
  void bind(Function& function, const char* name);

  void* handle_ = nullptr;
};

}  // namespace starsail::bench
