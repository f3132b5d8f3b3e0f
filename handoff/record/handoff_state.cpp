/*
 * Keeps the record of the last hand-off as key=value text beside the program. Saving rewrites the
 * whole file from the struct, so a caller that wants to keep earlier facts loads them first,
 * changes them and saves. Facts left out on saving come back as the struct's defaults.
 */
#include "handoff/record/handoff_state.h"

#include <string_view>

#include "platform/files.h"
#include "util/key_value_lines.h"

namespace starsail {

std::string handOffStatePath() { return programFolder() + "\\handoff.state"; }

namespace {

// Accepts one to six plain digits, so stoi can neither throw nor overflow: "12" gives 12, while
// "-1", "" and "1234567" give the fallback.
int numberOr(const std::string& text, int fallback) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
  return std::stoi(text);
}

}  // namespace

// One "key=value" line per fact, CR LF, UTF-8; "entry" repeats.
std::optional<HandOffState> loadHandOffState() {
  const auto text = readWholeFile(handOffStatePath());
  if (!text) return std::nullopt;
  HandOffState state;
  // Keys may come in any order and unknown ones are skipped. A repeated key overwrites the earlier
  // value, except "entry", which is appended and so keeps the oldest first.
  forEachKeyValue(*text, [&](std::string_view key, std::string_view raw) {
    const std::string value(raw);
    if (key == "reason") state.reason = value;
    else if (key == "bootPartition") state.bootPartition = value;
    else if (key == "bootDisk") state.bootDisk = numberOr(value, -1);
    else if (key == "bootPartitionNumber") state.bootPartitionNumber = numberOr(value, -1);
    else if (key == "bootMenu") state.bootMenu = value;
    else if (key == "bcdEditor") state.bcdEditor = value;
    else if (key == "bcdStore") state.systemStore = value == "system";
    else if (key == "entry") state.entries.push_back(value);
    else if (key == "restart") state.restartRequested = value == "requested";
  });
  return state;
}

bool saveHandOffState(const HandOffState& state) {
  std::string text = "reason=" + state.reason + "\r\nbootPartition=" + state.bootPartition + "\r\n";
  // The two numbers identify the partition only together, so both are written or neither. Disk 0
  // is valid, partition 0 is not.
  if (state.bootDisk >= 0 && state.bootPartitionNumber >= 1)
    text += "bootDisk=" + std::to_string(state.bootDisk) + "\r\nbootPartitionNumber=" +
            std::to_string(state.bootPartitionNumber) + "\r\n";
  text += "bootMenu=" + state.bootMenu + "\r\nbcdEditor=" + state.bcdEditor + "\r\n";
  if (state.systemStore) text += "bcdStore=system\r\n";
  for (const std::string& entry : state.entries) text += "entry=" + entry + "\r\n";
  if (state.restartRequested) text += "restart=requested\r\n";
  return writeWholeFile(handOffStatePath(), text);
}

void clearHandOffState() { removeFile(handOffStatePath()); }

}  // namespace starsail
