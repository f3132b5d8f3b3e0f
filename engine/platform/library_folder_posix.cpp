/*
 * Asks the dynamic loader which file contains this function and returns that file's folder, or an
 * empty path when the loader cannot tell.
 */
#include <dlfcn.h>

#include "engine/core/library_folder.h"

namespace starsail::engine {

std::filesystem::path libraryFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&libraryFolder), &info) == 0 || !info.dli_fname) return {};
  std::error_code error;
  const std::filesystem::path library = std::filesystem::absolute(info.dli_fname, error);
  return library.parent_path();
}

}  // namespace starsail::engine
