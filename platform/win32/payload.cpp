/*
 * Returns a view of an RCDATA resource in the running executable without copying it; the view
 * lasts as long as the module, and a missing resource gives an empty one.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "platform/payload.h"
#include "platform/win32/wide.h"

namespace starsail {

std::string_view payload(std::string_view name) {
  std::wstring resource = win32::wide(name);
  std::transform(resource.begin(), resource.end(), resource.begin(), [](wchar_t c) { return std::towupper(c); });
  HRSRC found = FindResourceW(nullptr, resource.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);  // module resources need no freeing
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  // The length comes from the resource, so zero bytes inside the data are kept.
  return {static_cast<const char*>(bytes), SizeofResource(nullptr, found)};
}

}  // namespace starsail
