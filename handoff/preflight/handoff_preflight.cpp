#include "handoff/preflight/handoff_preflight.h"

#include "envcheck/disk_facts.h"
#include "handoff/boot_menu/bcd_editor.h"
#include "handoff/notice.h"
#include "handoff/preflight/payload_gate.h"
#include "handoff/paths.h"
#include "handoff/preflight/windows_version.h"
#include "platform/files.h"

namespace starsail {
namespace {

// The files the machine starts from: an entry added elsewhere would never be read, and a
// partition made active without them would not start at all.
bool holdsBootFiles(const std::string& bootPartition, BootMenu menu) {
  if (menu == BootMenu::bootIni) return pathExists(bootPartition + "\\ntldr") && pathExists(bootPartition + "\\boot.ini");
  return pathExists(bootPartition + "\\bootmgr") && pathExists(bootPartition + "\\boot\\BCD");
}

}  // namespace

bool holdsBootFiles(const std::string& partition) {
  const BootMenu menu = bootMenuOfClass(windowsVersionClass());
  return menu != BootMenu::none && holdsBootFiles(partition, menu);
}

StepResult checkHandOff(const std::string& bootPartition, int bootModule) {
  const int versionClass = windowsVersionClass();
  const BootMenu menu = bootMenuOfClass(versionClass);
  if (menu == BootMenu::none)
    return StepResult::refused(notice::unsupportedWindows, "Windows version class " + std::to_string(versionClass));
  const auto payloads = menu == BootMenu::bootIni ? payloadRefusal({"smldr", "smdos.ima", "bootfont.bin"})
                                                  : payloadRefusal({"smldr", "smdos.ima", "smldr.mbr"});
  if (payloads) return StepResult::refused(*payloads, "hand-off payloads");
  if (menu == BootMenu::bcdStore && !bcdEditorAvailable()) return StepResult::refused(notice::noBcdEditor);
  if (!isDriveText(bootPartition) || !holdsBootFiles(bootPartition, menu))
    return StepResult::refused(notice::bootFilesMissing, "boot partition \"" + bootPartition + "\"");
  if (menu == BootMenu::bcdStore && bootModule != 1) {
    std::string drive = bootPartition;
    if (ghostPartitionRef(drive).find("-1") != std::string::npos)
      return StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + bootPartition);
  }
  return StepResult::done();
}

}  // namespace starsail
