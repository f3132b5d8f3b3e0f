/*
 * Finds the folder of the module this code is linked into, DLL or executable, and answers an empty
 * path when Windows cannot tell.
 */
#include <windows.h>

#include <vector>

#include "engine/core/library_folder.h"

namespace starsail::engine {

std::filesystem::path libraryFolder() {
  HMODULE module = nullptr;
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&libraryFolder), &module)) return {};
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A truncated name reports a length equal to the buffer size, so only a shorter one is
    // complete.
    if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
    name.resize(name.size() * 2);
  }
}

}  // namespace starsail::engine
