/*
 * Loads the engine with dlopen and fills the function pointers by symbol name. They are valid only
 * while the object lives, as its destructor unloads the library.
 */
#include "bench/xldl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace starsail::bench {

XldlLibrary::XldlLibrary(const std::filesystem::path& file) {
  handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error(std::string("cannot load the engine: ") + ::dlerror());
  try {
    bind(init, "XL_Init");
    bind(uninit, "XL_UnInit");
    bind(createTask, "XL_CreateTask");
    bind(startTask, "XL_StartTask");
    bind(stopTask, "XL_StopTask");
    bind(deleteTask, "XL_DeleteTask");
    bind(queryTaskInfoEx, "XL_QueryTaskInfoEx");
    // Looked up without bind, so a missing symbol leaves null instead of throwing; test it before
    // calling.
    queryTaskSha256 = reinterpret_cast<decltype(queryTaskSha256)>(::dlsym(handle_, "XL_QueryTaskSha256"));
  } catch (...) {
    ::dlclose(handle_);
    // No destructor runs for a constructor that throws, so the handle is closed here.
    throw;
  }
}

XldlLibrary::~XldlLibrary() { ::dlclose(handle_); }

template <class Function>
void XldlLibrary::bind(Function& function, const char* name) {
  function = reinterpret_cast<Function>(::dlsym(handle_, name));
  if (!function) throw std::runtime_error(std::string("the engine does not export ") + name);
}

}  // namespace starsail::bench
