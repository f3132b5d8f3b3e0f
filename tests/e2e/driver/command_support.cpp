/*
 * Shared helpers of the driver commands; output goes straight to the standard handles with
 * WriteFile, one call per line.
 */
#include "command_support.h"

#include <cstdlib>

#include "window_finder.h"

namespace driver {

void print(const std::string& line) {
  std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), DWORD(out.size()), &written, nullptr);
}

int fail(const std::string& why) {
  std::string out = why + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), out.data(), DWORD(out.size()), &written, nullptr);
  return 1;
}

double secondsArg(const Args& a, size_t index, double fallback) {
  // Index 0 is the command's own name. Text that is not a number reads as 0, not as the fallback.
  return a.size() > index ? std::atof(a[index].c_str()) : fallback;
}

HWND firstNamed(const std::string& name) {
  auto found = windowsNamed(wide(name));
  return found.empty() ? nullptr : found.front();
}

}  // namespace driver
