// The hand-off driven from a scenario script: the program's own subsystems, platform layer,
// payloads and Win32 kit, without its main window.
//   handoff_runner restore BOOT SYSTEM TARGET IMAGE INTERFACE MODULE STORE_ROOT
//     calls restoreImage as the download page and the restore button do;
//   handoff_runner cleanup
//     puts back the boot menu of a hand-off that has run, as the program does at start-up.
#include <windows.h>

#include <string>
#include <vector>

#include "state/app_state.h"
#include "handoff/restore_image.h"
#include "handoff/boot_menu/stale_entry.h"
#include "platform/kit/ui_thread.h"
#include "platform/win32/wide.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(starsail::win32::narrow(argv[i]));
  starsail::kit::initialise();
  starsail::buildGlobalObjects();
  if (args.size() == 8 && args[0] == "restore") {
    starsail::appState().imageStoreRoot = args[7];
    starsail::restoreImage(args[1], args[2], args[3], args[4], args[5], std::stoi(args[6]));
    return 0;
  }
  if (args.size() == 1 && args[0] == "cleanup") {
    starsail::removeStaleBootEntry();
    return 0;
  }
  const char usage[] = "usage: handoff_runner restore BOOT SYSTEM TARGET IMAGE INTERFACE MODULE STORE_ROOT | cleanup\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), usage, sizeof usage - 1, &written, nullptr);
  return 2;
}
