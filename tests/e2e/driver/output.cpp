/*
 * Sends a line and its newline in one WriteFile call on the standard handle, so the bytes go out
 * without text-mode translation.
 */
#include "output.h"

#include <windows.h>

#include <cstdlib>

namespace driver {

namespace {

void write(DWORD stream, const std::string& line) {
  const std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), out.data(), DWORD(out.size()), &written, nullptr);
}

}  // namespace

void print(const std::string& line) { write(STD_OUTPUT_HANDLE, line); }

int fail(const std::string& why) {
  write(STD_ERROR_HANDLE, why);
  return 1;
}

// The fallback covers only a missing argument; text that is no number gives 0.
double secondsArg(const Args& a, size_t index, double fallback) {
  return a.size() > index ? std::atof(a[index].c_str()) : fallback;
}

}  // namespace driver
