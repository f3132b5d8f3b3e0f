#include "handoff/stage_handoff.h"

#include "handoff/boot_menu/boot_entry.h"
#include "handoff/boot_menu/boot_partition_move.h"
#include "handoff/files/handoff_files.h"
#include "handoff/record/handoff_state.h"
#include "handoff/notice.h"
#include "platform/log.h"
#include "platform/kit/message_box.h"
#include "platform/process.h"

#include <optional>

namespace starsail {
namespace {

std::string menuName(BootMenu menu) {
  switch (menu) {
    case BootMenu::bootIni: return "boot.ini";
    case BootMenu::bcdStore: return "bcd";
    case BootMenu::none: break;
  }
  return {};
}

// Adds this registration to the record. Entries of an earlier hand-off onto the same boot menu
// that never ran stay in it: they are ours too.
bool recordRegistration(const BootTarget& boot, const BootEntryResult& entry, std::string_view reason) {
  HandOffState state = loadHandOffState().value_or(HandOffState{});
  if (state.bootPartition != boot.drive || state.bootMenu != menuName(entry.menu) || state.bootDisk != boot.disk ||
      state.bootPartitionNumber != boot.partition)
    state.entries.clear();
  state.reason = std::string(reason);
  state.bootPartition = boot.drive;
  state.bootDisk = boot.disk;
  state.bootPartitionNumber = boot.partition;
  state.bootMenu = menuName(entry.menu);
  state.bcdEditor = entry.bcdEditor;
  if (!entry.entryId.empty()) state.entries.push_back(entry.entryId);
  state.restartRequested = false;
  return saveHandOffState(state);
}

void restoreRecord(const std::optional<HandOffState>& earlier) {
  if (earlier) saveHandOffState(*earlier);
  else clearHandOffState();
}

// Takes back a registration and the files of a hand-off that cannot go on. The notice says
// whether the entry is gone: `entryKept` replaces it when the entry stays in the menu.
StepResult takeBack(const std::string& bootPartition, const BootEntryResult& entry, StepResult why,
                    std::string_view entryKept) {
  removeHandOffFiles(bootPartition);
  if (undoBootEntry(bootPartition, entry)) {
    why.detail += "; the boot entry was taken back";
    return why;
  }
  why.detail += "; the boot entry could not be taken back";
  why.notice = std::string(entryKept);
  return why;
}

}  // namespace

StepResult stageHandOffAndRestart(const BootTarget& boot, std::string_view batchText, std::string_view entryTitle,
                                  int bootModule, std::string_view reason) {
  const std::string& bootPartition = boot.drive;
  const StepResult files = writeHandOffFiles(bootPartition, batchText);
  if (!files) {
    removeHandOffFiles(bootPartition);
    return files;
  }
  logLine(files.detail);
  const BootEntryResult entry = registerBootEntry(bootPartition, entryTitle, bootModule);
  const std::string title = "\"" + std::string(entryTitle) + "\"";
  if (entry.outcome != BootEntryOutcome::registered) {
    removeHandOffFiles(bootPartition);
    return StepResult::refused(
        entry.outcome == BootEntryOutcome::noBootMenu ? notice::unsupportedWindows : notice::bootEntryFailed,
        "boot entry " + title + " not registered on " + bootPartition);
  }
  logLine("boot entry " + title + " registered in " + menuName(entry.menu) + " on " + bootPartition +
          (entry.entryId.empty() ? std::string() : " as " + entry.entryId));
  // Without the record the next start could not take the entry out again.
  const auto earlier = loadHandOffState();
  if (!recordRegistration(boot, entry, reason)) {
    StepResult why = takeBack(bootPartition, entry,
                              StepResult::refused(notice::writeFailed, "cannot write " + handOffStatePath()),
                              notice::entryLeftBehind);
    // An entry that stays needs its record, or the next start cannot take it out.
    if (why.notice == notice::entryLeftBehind) recordRegistration(boot, entry, reason);
    return why;
  }
  // The active flag moves last: nothing that can fail comes after it.
  if (boot.makeActive) {
    logLine("making " + bootPartition + " the active partition of disk 0");
    if (!makeSystemPartitionActive(bootPartition)) {
      StepResult why =
          takeBack(bootPartition, entry,
                   StepResult::refused(notice::activePartitionFailed, bootPartition + " not made the active partition"),
                   notice::activePartitionFailedEntryKept);
      // The record stays while the entry does: the next start takes it out.
      if (why.notice != notice::activePartitionFailedEntryKept) restoreRecord(earlier);
      return why;
    }
  }
  recordAndRestart(reason);
  return StepResult::done();
}

void recordAndRestart(std::string_view reason) {
  HandOffState state = loadHandOffState().value_or(HandOffState{});
  state.reason = std::string(reason);
  state.restartRequested = true;
  saveHandOffState(state);
  if (restartMachine()) return;
  logLine("Windows refused the restart; the " + std::string(reason) + " waits for the next start");
  kit::showNotice(reason == "restore" ? notice::restartRefusedAfterRestore : notice::restartRefused);
}

}  // namespace starsail
