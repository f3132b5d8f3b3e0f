// driver COMMAND ARGS: one action on the running program per call, for the e2e scripts.
#include <windows.h>

#include "commands.h"
#include "window_finder.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(driver::narrow(argv[i]));
  return driver::run(args);
}
