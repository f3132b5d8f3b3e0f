/*
 * Locates a bcdedit.exe and tells how to start it, preferring the copy in the Windows folder to
 * the system's own.
 */
#include "handoff/boot_menu/bcd_editor.h"

#include "handoff/preflight/payload_gate.h"
#include "handoff/paths.h"
#include "platform/files.h"
#include "platform/system.h"

namespace starsail {
namespace {

std::string windowsFolderEditor() { return windowsFolder() + "bcdedit.exe"; }
std::string systemEditor() { return nativeSystemFolder() + "bcdedit.exe"; }

}  // namespace

bool bcdEditorAvailable() {
  return pathExists(windowsFolderEditor()) || payloadState("bcdedit.exe") == PayloadState::usable ||
         pathExists(systemEditor());
}

std::string prepareBcdEditor() {
  const std::string ours = windowsFolderEditor();
  if (!pathExists(ours)) writePayload("bcdedit.exe", ours);
  // The file is looked for again instead of using the result of the write, so a failed write falls
  // through to the system's editor.
  if (pathExists(ours)) return "bcdedit.exe";
  if (!pathExists(systemEditor())) return {};
  return isWow64Process() ? systemEditor() : "bcdedit.exe";
}

}  // namespace starsail
