/*
 * Sends registration to the boot.ini or the BCD half according to the Windows version. The undo
 * goes by the menu recorded in the result instead, so it needs the BootEntryResult that
 * registration returned.
 */
#include "handoff/boot_menu/boot_entry.h"

namespace starsail {

BootEntryResult registerBootEntry(const std::string& bootPartition, std::string_view entryTitle, int bootModule) {
  switch (bootMenuOfClass(windowsVersionClass())) {
    case BootMenu::bootIni: return registerBootIniEntry(bootPartition, entryTitle);
    case BootMenu::bcdStore: return registerBcdEntry(bootPartition, entryTitle, bootModule);
    case BootMenu::none: break;
  }
  return BootEntryResult{BootEntryOutcome::noBootMenu, BootMenu::none, {}, {}};
}

bool undoBootEntry(const std::string& bootPartition, const BootEntryResult& entry) {
  switch (entry.menu) {
    case BootMenu::bootIni: return undoBootIniEntry(bootPartition, entry.previousBootIni);
    case BootMenu::bcdStore: return deleteBcdEntry(entry.bcdEditor, bootPartition, entry.entryId);
    case BootMenu::none: break;
  }
  // Without a boot menu nothing was changed, so there is nothing to take back.
  return true;
}

}  // namespace starsail
