/*
 * Loads the engine library at run time and fills the public function pointers from its exported
 * names. Both constructors end in load, which throws if the library or one of the functions is
 * missing. The destructor shuts the engine down before unloading its code.
 */
#include "tests/engine/support/engine_library.h"

#include <dlfcn.h>

#include <fstream>
#include <stdexcept>

namespace starsail::engine::testing {

EngineLibrary::EngineLibrary(const std::filesystem::path& path) { load(path); }

EngineLibrary::EngineLibrary(const std::filesystem::path& library, const std::filesystem::path& folder,
                             const std::string& settings) {
  std::filesystem::create_directories(folder / "download");
  // The loader recognises a library file it already has open and would return the same instance; a
  // separate file gets its own globals.
  const std::filesystem::path copy = folder / library.filename();
  std::filesystem::copy_file(library, copy, std::filesystem::copy_options::overwrite_existing);
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the library is loaded.
  std::ofstream(folder / "download" / "xldl.ini", std::ios::binary) << settings;
  load(copy);
}

void EngineLibrary::load(const std::filesystem::path& path) {
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
  // one copy's symbols from serving another.
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error(std::string("cannot load the engine: ") + ::dlerror());
  auto bind = [this](auto& function, const char* name) {
    // The target type comes from the member itself, so a changed declaration needs no edit here.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle_, name));
    if (!function) throw std::runtime_error(std::string("the engine does not export ") + name);
  };
  bind(XL_Init, "XL_Init");
  bind(XL_UnInit, "XL_UnInit");
  bind(XL_CreateTask, "XL_CreateTask");
  bind(XL_StartTask, "XL_StartTask");
  bind(XL_StopTask, "XL_StopTask");
  bind(XL_DeleteTask, "XL_DeleteTask");
  bind(XL_QueryTaskInfoEx, "XL_QueryTaskInfoEx");
  bind(XL_QueryTaskSha256, "XL_QueryTaskSha256");
}

EngineLibrary::~EngineLibrary() {
  // Every task thread is joined by XL_UnInit, so the code can go.
  XL_UnInit();
  ::dlclose(handle_);
}

}  // namespace starsail::engine::testing
