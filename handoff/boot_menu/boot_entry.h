// The boot-menu entry for the loader: boot.ini on Windows of the NT 5 family, where the entry
// becomes the default; the BCD store through the BCD editor on the NT 6 family, where the entry
// is booted once (the boot sequence), so a DOS side that fails falls back to Windows by itself.
// The menu waits 2 seconds.
#pragma once
#include <string>
#include <string_view>

#include "handoff/preflight/windows_version.h"

namespace starsail {

inline constexpr std::string_view reinstallEntryTitle = "星帆一键重装系统";
inline constexpr std::string_view backupEntryTitle = "星帆一键备份系统";

enum class BootEntryOutcome {
  registered,  // the next start runs the entry
  failed,      // the boot menu is as it was (the entry made, if any, is deleted again)
  noBootMenu,  // this Windows version has no boot menu we know how to edit; nothing changed
};

struct BootEntryResult {
  BootEntryOutcome outcome = BootEntryOutcome::failed;
  BootMenu menu = BootMenu::none;
  std::string entryId;    // the new BCD entry, "{...}"
  std::string bcdEditor;  // how the BCD editor was started
  std::string previousBootIni;  // boot.ini as it was before the entry
};

// bootPartition is a drive text "C:"; bootModule 1 or 2 says how the BCD entry names its device.
BootEntryResult registerBootEntry(const std::string& bootPartition, std::string_view entryTitle, int bootModule);

// Takes a registered entry out again: boot.ini gets its earlier text back, the BCD entry is
// deleted (and with it its place in the display order and the boot sequence). False when that
// could not be confirmed.
bool undoBootEntry(const std::string& bootPartition, const BootEntryResult& entry);

// The NT 5 and NT 6 halves.
BootEntryResult registerBootIniEntry(const std::string& bootPartition, std::string_view entryTitle);
BootEntryResult registerBcdEntry(const std::string& bootPartition, std::string_view entryTitle, int bootModule);
bool undoBootIniEntry(const std::string& bootPartition, const std::string& previousBootIni);
bool deleteBcdEntry(const std::string& bcdEditor, const std::string& bootPartition, const std::string& entryId);

}  // namespace starsail
