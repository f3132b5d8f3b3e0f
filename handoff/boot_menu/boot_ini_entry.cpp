// The NT 5 boot menu: boot.ini at the root of the boot partition.
#include "handoff/boot_menu/boot_entry.h"
#include "handoff/boot_menu/boot_ini_text.h"
#include "handoff/preflight/payload_gate.h"
#include "handoff/files/verified_write.h"
#include "platform/files.h"
#include "platform/process.h"

namespace starsail {
namespace {

// Saves boot.ini as boot.bak and adds the entry. A boot.ini that already makes our loader the
// default comes from an earlier hand-off that never ran; its boot.bak still holds the menu as it
// was before, and is kept. False, with boot.ini as it was, when anything cannot be confirmed.
bool rewriteBootIni(const std::string& iniPath, const std::string& backupPath, std::string_view entryTitle) {
  const auto original = readWholeFile(iniPath);
  if (!original) return false;
  if (!defaultsToLoader(*original) || !pathExists(backupPath)) {
    if (!copyFileReplacing(iniPath, backupPath) || readWholeFile(backupPath) != original) return false;
  }
  if (writeVerified(iniPath, withLoaderEntry(*original, entryTitle))) return true;
  writeWholeFile(iniPath, *original);
  return false;
}

}  // namespace

BootEntryResult registerBootIniEntry(const std::string& bootPartition, std::string_view entryTitle) {
  const std::string iniPath = bootPartition + "\\boot.ini";
  runProgram("attrib -s -r -h " + iniPath, true, true);
  const bool written = rewriteBootIni(iniPath, bootPartition + "\\boot.bak", entryTitle);
  runProgram("attrib +s +r +h " + iniPath, true, true);
  if (!written) return BootEntryResult{BootEntryOutcome::failed, BootMenu::bootIni, {}, {}};
  writePayload("bootfont.bin", bootPartition + "\\bootfont.bin");
  return BootEntryResult{BootEntryOutcome::registered, BootMenu::bootIni, {}, {}};
}

}  // namespace starsail
