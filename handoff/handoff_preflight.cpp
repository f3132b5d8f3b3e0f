/*
 * Checks, without changing anything, whether a hand-off can be staged, and returns the notice of
 * the first check that fails. The Windows version comes first because the boot menu derived from
 * it decides which payloads, boot files and further conditions are looked at.
 */
#include "handoff/handoff_preflight.h"

#include "envcheck/disk_facts.h"
#include "handoff/bcd_editor.h"
#include "handoff/notice.h"
#include "handoff/payload_gate.h"
#include "handoff/paths.h"
#include "handoff/windows_version.h"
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

std::optional<std::string_view> handOffRefusal(const std::string& bootPartition, int bootModule) {
  const BootMenu menu = bootMenuOfClass(windowsVersionClass());
  if (menu == BootMenu::none) return notice::unsupportedWindows;
  const auto payloads = menu == BootMenu::bootIni ? payloadRefusal({"smldr", "smdos.ima", "bootfont.bin"})
                                                  : payloadRefusal({"smldr", "smdos.ima", "smldr.mbr"});
  if (payloads) return payloads;
  if (menu == BootMenu::bcdStore && !bcdEditorAvailable()) return notice::noBcdEditor;
  // The drive text is tested before the paths of the boot files are built from it.
  if (!isDriveText(bootPartition) || !holdsBootFiles(bootPartition, menu)) return notice::bootFilesMissing;
  // Partition numbers matter only for a BCD entry with a boot module other than 1; "-1" in the
  // reference marks a number that is not known.
  if (menu == BootMenu::bcdStore && bootModule != 1) {
    std::string drive = bootPartition;
    if (ghostPartitionRef(drive).find("-1") != std::string::npos) return notice::diskNumbersUnknown;
  }
  return std::nullopt;
}

}  // namespace starsail
