/*
 * Gathers the conditions for a hand-off into one answer. The Windows version class picks the boot
 * menu, and that choice decides which payloads must be usable, which boot files a partition must
 * hold and whether disk numbers are required. planHandOff has findBootTarget fill the target,
 * which in turn calls holdsBootFiles here; the number and disk order checks read that target, so
 * they must come after it.
 */
#include "handoff/preflight/handoff_preflight.h"

#include "envcheck/disk_facts.h"
#include "handoff/boot_menu/bcd_editor.h"
#include "handoff/notice.h"
#include "handoff/paths.h"
#include "handoff/preflight/disk_order.h"
#include "handoff/preflight/payload_gate.h"
#include "handoff/preflight/windows_version.h"
#include "platform/files.h"
#include "state/app_state.h"

namespace starsail {
namespace {

// The files the machine starts from: an entry added elsewhere would never be read, and a
// partition made active without them would not start at all.
bool holdsBootFiles(const std::string& bootPartition, BootMenu menu) {
  if (menu == BootMenu::bootIni) return pathExists(bootPartition + "\\ntldr") && pathExists(bootPartition + "\\boot.ini");
  return pathExists(bootPartition + "\\bootmgr") && pathExists(bootPartition + "\\boot\\BCD");
}

StepResult checkBootMenuAndPayloads() {
  const int versionClass = windowsVersionClass();
  const BootMenu menu = bootMenuOfClass(versionClass);
  if (menu == BootMenu::none)
    return StepResult::refused(notice::unsupportedWindows, "Windows version class " + std::to_string(versionClass));
  // Both menus need smldr and smdos.ima; only the third file differs.
  const auto payloads = menu == BootMenu::bootIni ? payloadRefusal({"smldr", "smdos.ima", "bootfont.bin"})
                                                  : payloadRefusal({"smldr", "smdos.ima", "smldr.mbr"});
  if (payloads) return StepResult::refused(*payloads, "hand-off payloads");
  if (menu == BootMenu::bcdStore && !bcdEditorAvailable()) return StepResult::refused(notice::noBcdEditor);
  return StepResult::done();
}

}  // namespace

bool holdsBootFiles(const std::string& partition) {
  const BootMenu menu = bootMenuOfClass(windowsVersionClass());
  // The drive text is tested before a path is built from it: an empty partition would otherwise
  // look up "\bootmgr" on the current drive.
  return menu != BootMenu::none && isDriveText(partition) && holdsBootFiles(partition, menu);
}

StepResult planHandOff(const std::string& activePartition, const std::string& systemDrive,
                       const std::vector<std::string>& ghostDrives, int bootModule, BootTarget& target,
                       LentLetter& lent) {
  if (StepResult tools = checkBootMenuAndPayloads(); !tools) return tools;
  // A refusal further down leaves target filled and a lent letter in place until the caller's
  // holder gives it back.
  StepResult where = findBootTarget(activePartition, systemDrive, appState().diskProbeOutput, target, lent);
  if (!where) return where;
  // The entry names its device by disk and partition number with the second module.
  if (bootMenuOfClass(windowsVersionClass()) == BootMenu::bcdStore && bootModule != 1 &&
      (target.disk < 0 || target.partition < 1))
    return StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + target.drive);
  for (const std::string& drive : ghostDrives)
    if (StepResult order = checkDiskOrder(drive, target.drive); !order) return order;
  // Returns the earlier result, not a bare done, to keep its text naming the chosen partition.
  return where;
}

}  // namespace starsail
