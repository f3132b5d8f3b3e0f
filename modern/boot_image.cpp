/*
 * Adds the agent to a boot image by running DISM: mount the image into a folder, write the files
 * there, then unmount with a commit. Changes reach the image file only through that commit, so the
 * failure paths after the mount attempt unmount with a discard instead. Each DISM command is
 * logged with its outcome.
 */
#include "modern/boot_image.h"

#include "handoff/boot_menu/clean_run.h"
#include "handoff/files/verified_write.h"
#include "modern/staging_notice.h"
#include "modern_plan/reinstall_plan.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/payload.h"

namespace starsail {
namespace {

std::string mountCommand(const BootImageWork& w) {
  return dismProgram() + (w.oldDism ? " /Mount-Wim /WimFile:" : " /Mount-Image /ImageFile:") + w.image +
         " /Index:1 /MountDir:" + w.mountDir;
}

std::string unmountCommand(const BootImageWork& w, std::string_view how) {
  return dismProgram() + (w.oldDism ? " /Unmount-Wim" : " /Unmount-Image") + " /MountDir:" + w.mountDir + " " +
         std::string(how);
}

bool run(const std::string& commandLine) {
  const bool ok = ranCleanly(commandLine);
  logLine((ok ? "done: " : "failed: ") + commandLine);
  return ok;
}

// The files the agent needs inside the image, each read back.
bool addAgentFiles(const BootImageWork& w) {
  const std::string folder = w.mountDir + std::string(agentFolderInImage) + "\\";
  const std::string system32 = w.mountDir + "\\Windows\\System32\\";
  // winpeshl.ini is what WinPE reads to decide which program to start. Its text names
  // \StarSail\StarSailAgent.exe outright, so the agent's folder and file name used here have to
  // agree with it.
  const std::pair<std::string, std::string> files[] = {
      {folder + std::string(agentExeName), std::string(payload(w.agentPayload))},
      {folder + std::string(agentTokenFileName), markerText(w.token)},
      {w.mountDir + std::string(winpeshlPath), std::string(winpeshlText)},
  };
  if (!createFolderPath(folder) || !createFolderPath(system32)) {
    logLine("cannot create the folders in " + w.mountDir);
    return false;
  }
  for (const auto& [path, bytes] : files) {
    // Empty content counts as a failure, so a payload the build lacks cannot end up as an empty
    // agent in the image.
    if (bytes.empty() || !writeVerified(path, bytes)) {
      logLine("cannot write " + path);
      return false;
    }
    logLine("written into the boot image: " + path);
  }
  return true;
}

}  // namespace

std::string dismProgram() { return nativeSystemFolder() + "dism.exe"; }

// The order matters: the folder must exist before the mount, and the image must be unmounted
// before the folder is removed. A discard's own result goes to the log only; the refusal returned
// names the step that failed first.
StepResult putAgentIntoBootImage(const BootImageWork& w) {
  if (!createFolderPath(w.mountDir + "\\"))
    return StepResult::refused(modern_notice::dismFailed, "cannot create " + w.mountDir);
  if (!run(mountCommand(w))) {
    // A mount that failed half-way may still be registered: discard it, whatever it left.
    run(unmountCommand(w, "/Discard"));
    removeEmptyFolder(w.mountDir);
    return StepResult::refused(modern_notice::dismFailed, "the boot image " + w.image + " was not mounted");
  }
  if (!addAgentFiles(w)) {
    run(unmountCommand(w, "/Discard"));
    removeEmptyFolder(w.mountDir);
    return StepResult::refused(modern_notice::dismFailed, "the agent could not be added to " + w.image);
  }
  // A commit that fails can leave the image mounted, so a discard follows to release it.
  if (!run(unmountCommand(w, "/Commit"))) {
    run(unmountCommand(w, "/Discard"));
    removeEmptyFolder(w.mountDir);
    return StepResult::refused(modern_notice::dismFailed, "the boot image " + w.image + " was not committed");
  }
  removeEmptyFolder(w.mountDir);
  return StepResult::done("the agent is in the boot image " + w.image);
}

}  // namespace starsail
