/*
 * Supplies the external disk tools and starts two of them by bare name, so writing has to come
 * before starting.
 */
#include "envcheck/disk_tools.h"

#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/payload.h"
#include "platform/process.h"

namespace starsail {

void writeDiskToolsWhenMissing() {
  for (const char* name : {"SHOWDRIVE.EXE", "PECMD.EXE", "omnifs32.exe"}) {
    const std::string path = windowsDirectory() + "\\" + name;
    // An existing file is kept whatever its content; a failed write is logged and the loop goes
    // on.
    if (pathExists(path)) continue;
    const std::string_view bytes = payload(name);
    if (bytes.empty() || !writeWholeFile(path, bytes)) logLine("could not write " + path);
  }
}

void startDiskTools() {
  runProgram("SHOWDRIVE.EXE /?", false, false);
  runProgram("PECMD.EXE show -1:-1", false, false);
}

}  // namespace starsail
