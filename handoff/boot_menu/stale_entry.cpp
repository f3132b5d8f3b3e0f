#include "handoff/boot_menu/stale_entry.h"

#include <algorithm>
#include <optional>

#include "handoff/boot_menu/boot_ini_text.h"
#include "handoff/boot_menu/clean_run.h"
#include "handoff/files/handoff_files.h"
#include "handoff/files/verified_write.h"
#include "handoff/paths.h"
#include "handoff/preflight/boot_target.h"
#include "handoff/record/handoff_state.h"
#include "platform/disks.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/process.h"
#include "util/codepage.h"
#include "util/text_between.h"

namespace starsail {
namespace {

// boot.ini back from boot.bak, when ours is still the default there and the copy is not. True
// when boot.ini no longer starts our loader.
bool restoreBootIni(const std::string& bootPartition) {
  const std::string iniPath = bootPartition + "\\boot.ini";
  const std::string restoreCopy = bootPartition + "\\" + std::string(bootIniRestoreName);
  removeFile(restoreCopy);
  if (pathExists(restoreCopy)) return false;
  const auto current = readWholeFile(iniPath);
  if (!current || !defaultsToLoader(*current)) return true;
  const auto saved = readWholeFile(bootPartition + "\\boot.bak");
  if (!saved || defaultsToLoader(*saved)) return false;
  runProgram("attrib -s -r -h " + iniPath, true, true);
  const bool restored = writeVerified(iniPath, *saved);
  if (!restored) writeReplacing(iniPath, *current);
  runProgram("attrib +s +r +h " + iniPath, true, true);
  logLine(restored ? "boot.ini on " + bootPartition + " restored from boot.bak"
                   : "boot.ini on " + bootPartition + " could not be restored");
  return restored;
}

// The identifier of the default entry of a store, "{...}"; empty when it cannot be read.
// `editor` names the store ("bcdedit.exe /store C:\boot\BCD", or the system's store without).
std::string defaultEntryOf(const std::string& editor) {
  const std::string listed = fromCodePage936(ConsoleRunner(editor + " /enum {default} /v"));
  const std::string id = textBetween(listed, "{", "}", 1, true);
  return id.empty() ? std::string() : "{" + id + "}";
}


// True when none of our entries is left in the store.
bool removeBcdEntries(const HandOffState& state, const std::string& bootPartition) {
  if (state.bcdEditor.empty() || state.entries.empty()) return true;
  // The running Windows' own store needs no path; a boot partition's store must still be there.
  const std::string store = state.systemStore ? "the system store" : bootPartition + "\\boot\\BCD";
  if (!state.systemStore && !pathExists(store)) return false;
  const std::string editor = state.systemStore ? state.bcdEditor : state.bcdEditor + " /store " + store;
  auto ours = [&](const std::string& id) {
    return std::find(state.entries.begin(), state.entries.end(), id) != state.entries.end();
  };
  bool clean = true;
  if (ours(defaultEntryOf(editor))) {
    // The default of before, or else the Windows that runs now, which certainly starts. The
    // system store is never exported first: its entries of ours boot once only.
    std::string before =
        state.systemStore ? std::string() : defaultEntryOf(state.bcdEditor + " /store " + bootPartition + "\\Boot\\BCD_");
    if (before.empty() || ours(before)) before = "{current}";
    clean = ranCleanly(editor + " /default " + before);
  }
  for (const std::string& id : state.entries) {
    // An entry the editor cannot list any more is gone already (the user removed it).
    const bool gone = ranCleanly(editor + " /delete " + id) || !ranCleanly(editor + " /enum " + id);
    logLine((gone ? "boot entry " : "boot entry could not be deleted: ") + id + " in " + store);
    clean = clean && gone;
  }
  return clean;
}

}  // namespace

std::optional<std::string> findRecordedPartition(const HandOffState& state, LentLetter& lent) {
  if (state.bootDisk >= 0 && state.bootPartitionNumber >= 1) {
    if (const auto letter = letterOfPartition(state.bootDisk, state.bootPartitionNumber)) return letter;
    return lent.lend(state.bootDisk, state.bootPartitionNumber);
  }
  // A record without numbers names the partition by its letter only.
  if (isDriveText(state.bootPartition) && driveTypeCode(state.bootPartition[0]) != 0) return state.bootPartition;
  return std::nullopt;
}

// Windows runs again, so the hand-off is over: it ran, or its DOS side failed (perhaps before
// it deleted the loader), or the restart never came. In every case its entry must not stay.
void removeStaleBootEntry() {
  const auto state = loadHandOffState();
  if (!state) return;
  if (state->bootMenu.empty() && state->bootPartition.empty()) {
    clearHandOffState();
    return;
  }
  LentLetter lent;
  const std::optional<std::string> partition = findRecordedPartition(*state, lent);
  if (!partition) {
    logLine("the boot partition of the last hand-off (" + state->bootPartition +
            ") cannot be found; its record stays for the next start");
    return;
  }
  bool clean = true;
  if (state->bootMenu == "boot.ini") clean = restoreBootIni(*partition);
  if (state->bootMenu == "bcd") clean = removeBcdEntries(*state, *partition);
  clean = removeHandOffFiles(*partition) && clean;
  if (!clean) {
    logLine("the last hand-off's boot entry or files on " + *partition + " are not all gone; its record stays for the next start");
    return;
  }
  logLine("the last hand-off's boot entry and files on " + *partition + " are gone");
  clearHandOffState();
}

}  // namespace starsail
