// Runs one of the built disk tools and captures what it prints.
#pragma once
#include <string>

namespace starsail::tools::test {

struct ToolRun {
  bool started = false;
  unsigned long exitCode = 0;
  std::string output;  // standard output and standard error, as bytes
};

// `fileName` is the payload's name (omnifs32.exe, ...), found in the payload folder of the build
// beside this test's folder; `arguments` follow it on the command line.
ToolRun runTool(const std::wstring& fileName, const std::wstring& arguments);

bool runningUnderWine();

}  // namespace starsail::tools::test
