// omnifs32.exe: the disk probe the program reads with "omnifs32 info".
#include "tools/cli/arguments.h"
#include "tools/omnifs32/help_text.h"
#include "tools/probe/disk_merge.h"
#include "tools/probe/probe_lines.h"
#include "tools/win/console_text.h"
#include "tools/win/physical_disks.h"
#include "tools/win/volume_scan.h"

namespace {

using namespace starsail::tools;

int printInfo() {
  silenceDriveErrors();
  // C++ leaves open which of the two scans runs first, so neither may rely on the other having
  // run.
  std::wstring report = probeReport(mergeDiskFacts(scanPhysicalDisks(), scanVolumes()));
  if (report.empty()) return 1;
  printText(report);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring_view> arguments = argumentsAfterProgram(argc, argv);
  if (arguments.size() == 1 && sameWord(arguments[0], L"info")) return printInfo();
  printText(omnifsHelp);
  // The help is printed either way; only the exit code tells a request for it from a mistake. No
  // arguments or "/?" give 0, while "info extra" gives 2.
  bool askedForHelp = arguments.empty() || (arguments.size() == 1 && asksForHelp(arguments[0]));
  return askedForHelp ? 0 : 2;
}
