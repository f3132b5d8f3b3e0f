#include "handoff/boot_menu/stale_entry.h"

#include <algorithm>

#include "handoff/boot_menu/boot_ini_text.h"
#include "handoff/record/handoff_state.h"
#include "handoff/files/handoff_files.h"
#include "handoff/files/verified_write.h"
#include "handoff/paths.h"
#include "platform/files.h"
#include "platform/process.h"
#include "util/codepage.h"
#include "util/text_between.h"

namespace starsail {
namespace {

// boot.ini back from boot.bak, when ours is still the default there and the copy is not.
void restoreBootIni(const std::string& bootPartition) {
  const std::string iniPath = bootPartition + "\\boot.ini";
  const auto current = readWholeFile(iniPath);
  const auto saved = readWholeFile(bootPartition + "\\boot.bak");
  if (!current || !saved || !defaultsToLoader(*current) || defaultsToLoader(*saved)) return;
  runProgram("attrib -s -r -h " + iniPath, true, true);
  if (!writeVerified(iniPath, *saved)) writeReplacing(iniPath, *current);
  runProgram("attrib +s +r +h " + iniPath, true, true);
}

// The identifier of the default entry of a store, "{...}"; empty when it cannot be read.
std::string defaultEntryOf(const std::string& editor, const std::string& store) {
  const std::string listed = fromCodePage936(ConsoleRunner(editor + " /store " + store + " /enum {default} /v"));
  const std::string id = textBetween(listed, "{", "}", 1, true);
  return id.empty() ? std::string() : "{" + id + "}";
}

void removeBcdEntries(const HandOffState& state) {
  if (state.bcdEditor.empty() || state.entries.empty()) return;
  const std::string store = state.bootPartition + "\\boot\\BCD";
  const std::string editor = state.bcdEditor + " /store " + store;
  auto ours = [&](const std::string& id) {
    return std::find(state.entries.begin(), state.entries.end(), id) != state.entries.end();
  };
  if (ours(defaultEntryOf(state.bcdEditor, store))) {
    const std::string before = defaultEntryOf(state.bcdEditor, state.bootPartition + "\\Boot\\BCD_");
    if (!before.empty() && !ours(before)) runProgram(editor + " /default " + before, true, true);
  }
  for (const std::string& id : state.entries) runProgram(editor + " /delete " + id, true, true);
}

}  // namespace

// Windows runs again, so the hand-off is over: it ran, or its DOS side failed (perhaps before
// it deleted the loader), or the restart never came. In every case its entry must not stay.
void removeStaleBootEntry() {
  const auto state = loadHandOffState();
  if (!state) return;
  if (state->bootMenu == "boot.ini") restoreBootIni(state->bootPartition);
  if (state->bootMenu == "bcd") removeBcdEntries(*state);
  if (isDriveText(state->bootPartition)) removeHandOffFiles(state->bootPartition);
  clearHandOffState();
}

}  // namespace starsail
