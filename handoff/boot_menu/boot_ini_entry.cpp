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
  writeReplacing(iniPath, *original);
  return false;
}

// boot.ini is a hidden, system, read-only file; it is opened for the edit and closed again after.
template <typename Edit>
bool editBootIni(const std::string& iniPath, Edit edit) {
  runProgram("attrib -s -r -h " + iniPath, true, true);
  const bool edited = edit();
  runProgram("attrib +s +r +h " + iniPath, true, true);
  return edited;
}

}  // namespace

BootEntryResult registerBootIniEntry(const std::string& bootPartition, std::string_view entryTitle) {
  const std::string iniPath = bootPartition + "\\boot.ini";
  BootEntryResult result{BootEntryOutcome::failed, BootMenu::bootIni, {}, {}, readWholeFile(iniPath).value_or("")};
  if (!editBootIni(iniPath, [&] { return rewriteBootIni(iniPath, bootPartition + "\\boot.bak", entryTitle); }))
    return result;
  writePayload("bootfont.bin", bootPartition + "\\bootfont.bin");
  // The DOS side deletes the loader before Ghost runs, so a boot.ini that still defaulted to it
  // afterwards would stop the machine at its boot menu. The DOS side puts every NAME.dna back as
  // NAME before Ghost: the menu as it was comes back, and Windows starts by itself again
  // whatever Ghost does (a backup leaves the partition unchanged, a failure too).
  const auto before = readWholeFile(bootPartition + "\\boot.bak");
  if (!before || !writeVerified(bootPartition + "\\" + std::string(bootIniRestoreName), *before)) {
    undoBootIniEntry(bootPartition, result.previousBootIni);
    return result;
  }
  result.outcome = BootEntryOutcome::registered;
  return result;
}

bool undoBootIniEntry(const std::string& bootPartition, const std::string& previousBootIni) {
  const std::string iniPath = bootPartition + "\\boot.ini";
  removeFile(bootPartition + "\\" + std::string(bootIniRestoreName));
  return editBootIni(iniPath, [&] { return writeVerified(iniPath, previousBootIni); });
}

}  // namespace starsail
