/*
 * Puts the embedded download engine on the system drive by way of an archive in the temporary
 * folder. The engine folder's existence decides both whether any work is needed and whether it
 * succeeded.
 */
#include "envcheck/engine_unpack.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/payload.h"
#include "platform/zip.h"

namespace starsail {

std::string engineFolder(std::string_view systemDrive) { return std::string(systemDrive) + "\\StarSail\\download"; }

bool unpackEngineWhenMissing(std::string_view systemDrive) {
  if (folderExists(engineFolder(systemDrive))) return true;
  const std::string_view archive = payload("download.zip");
  const std::string archivePath = tempFolder() + "download.zip";
  if (archive.empty() || !writeWholeFile(archivePath, archive)) {
    logLine("could not write the engine archive " + archivePath);
    return false;
  }
  const std::string target = std::string(systemDrive) + "\\StarSail\\";
  if (!unzipInto(archivePath, target)) {
    logLine("could not unpack the engine archive into " + target);
    return false;
  }
  logLine("engine unpacked into " + target);
  // Unpacking may succeed without yielding this folder, so it is looked up again:
  // "C:\StarSail\download" for "C:".
  return folderExists(engineFolder(systemDrive));
}

}  // namespace starsail
