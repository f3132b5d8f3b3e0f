/*
 * Builds command lines and names from the running program's path, its process id and a counter.
 */
#include "tests/win/process/self_command.h"

#include <windows.h>

#include <atomic>

#include "platform/win32/wide.h"

namespace starsail::test {

std::string selfCommand(const std::string& arguments) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // The path is quoted for spaces; arguments are appended as given, so callers quote their own.
  return "\"" + win32::narrow(std::wstring_view(path, length)) + "\" --child " + arguments;
}

std::string uniqueName(const std::string& stem) {
  static std::atomic<int> serial{0};
  return "StarSailTest." + stem + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(serial++);
}

std::string tempPath(const std::string& fileName) {
  wchar_t folder[MAX_PATH];
  // GetTempPathW ends its result with a backslash.
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  return win32::narrow(std::wstring_view(folder, length)) + fileName;
}

}  // namespace starsail::test
