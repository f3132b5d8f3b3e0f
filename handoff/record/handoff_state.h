// The program's own record of its last hand-off, a small text file beside the program: what it
// registered in which boot menu, and why it asked for the restart. It lets the next start
// remove a boot entry whose loader the DOS side has deleted, and lets a test see that the
// restart was requested (the program itself is gone by then).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace starsail {

struct HandOffState {
  std::string reason;         // "reinstall", "restore" (live, no boot entry), "backup" or "modern"
  std::string bootPartition;  // where the hand-off files and the boot menu are, "C:"
  std::string bootMenu;       // "boot.ini", "bcd", or empty when no entry was made
  std::string bcdEditor;      // how the BCD editor was started
  std::vector<std::string> entries;  // BCD entries registered, oldest first
  bool restartRequested = false;
  // The same partition by Windows' numbers (disk from 0, partition from 1; -1 unknown): its
  // letter may have been lent for the run and be gone at the next start.
  int bootDisk = -1;
  int bootPartitionNumber = -1;
  // The entries are in the running Windows' own store (the BCD editor without /store), as the
  // modern reinstall makes them; otherwise in the store of the boot partition.
  bool systemStore = false;

  bool operator==(const HandOffState&) const = default;
};

// programFolder() + "\handoff.state"
std::string handOffStatePath();

std::optional<HandOffState> loadHandOffState();
bool saveHandOffState(const HandOffState& state);
void clearHandOffState();

}  // namespace starsail
