#include "handoff/stage_handoff.h"

#include "handoff/boot_menu/boot_entry.h"
#include "handoff/files/handoff_files.h"
#include "handoff/record/handoff_state.h"
#include "handoff/notice.h"
#include "platform/log.h"
#include "platform/process.h"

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
void recordRegistration(const std::string& bootPartition, const BootEntryResult& entry, std::string_view reason) {
  HandOffState state = loadHandOffState().value_or(HandOffState{});
  if (state.bootPartition != bootPartition || state.bootMenu != menuName(entry.menu)) state.entries.clear();
  state.reason = std::string(reason);
  state.bootPartition = bootPartition;
  state.bootMenu = menuName(entry.menu);
  state.bcdEditor = entry.bcdEditor;
  if (!entry.entryId.empty()) state.entries.push_back(entry.entryId);
  state.restartRequested = false;
  saveHandOffState(state);
}

}  // namespace

StepResult stageHandOffAndRestart(const std::string& bootPartition, std::string_view batchText,
                                  std::string_view entryTitle, int bootModule, std::string_view reason) {
  const StepResult files = writeHandOffFiles(bootPartition, batchText);
  if (!files) return files;
  logLine(files.detail);
  const BootEntryResult entry = registerBootEntry(bootPartition, entryTitle, bootModule);
  const std::string title = "\"" + std::string(entryTitle) + "\"";
  if (entry.outcome != BootEntryOutcome::registered)
    return StepResult::refused(
        entry.outcome == BootEntryOutcome::noBootMenu ? notice::unsupportedWindows : notice::bootEntryFailed,
        "boot entry " + title + " not registered on " + bootPartition);
  logLine("boot entry " + title + " registered in " + menuName(entry.menu) + " on " + bootPartition +
          (entry.entryId.empty() ? std::string() : " as " + entry.entryId));
  recordRegistration(bootPartition, entry, reason);
  recordAndRestart(reason);
  return StepResult::done();
}

void recordAndRestart(std::string_view reason) {
  HandOffState state = loadHandOffState().value_or(HandOffState{});
  state.reason = std::string(reason);
  state.restartRequested = true;
  saveHandOffState(state);
  restartMachine();
}

}  // namespace starsail
