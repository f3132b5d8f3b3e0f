#include <windows.h>

#include "platform/library.h"
#include "platform/win32/wide.h"

namespace starsail {

DynamicLibrary::DynamicLibrary(std::string_view path)
    // With the full path, the library's own dependencies are searched in its folder first.
    : handle_(LoadLibraryExW(win32::wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {}

DynamicLibrary::~DynamicLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::symbol(const char* name) const {
  return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

}  // namespace starsail
