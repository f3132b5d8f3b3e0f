// The boot-menu entry for the loader: boot.ini on Windows of the NT 5 family, the BCD store
// through the BCD editor on the NT 6 family; the entry becomes the default and the menu waits
// 2 seconds.
#pragma once
#include <string>
#include <string_view>

#include "handoff/preflight/windows_version.h"

namespace starsail {

inline constexpr std::string_view reinstallEntryTitle = "星帆一键重装系统";
inline constexpr std::string_view backupEntryTitle = "星帆一键备份系统";

enum class BootEntryOutcome {
  registered,  // the entry is the default now
  failed,      // the boot menu is as it was (nothing was made the default)
  noBootMenu,  // this Windows version has no boot menu we know how to edit; nothing changed
};

struct BootEntryResult {
  BootEntryOutcome outcome = BootEntryOutcome::failed;
  BootMenu menu = BootMenu::none;
  std::string entryId;    // the new BCD entry, "{...}"
  std::string bcdEditor;  // how the BCD editor was started
};

// bootPartition is a drive text "C:"; bootModule 1 or 2 says how the BCD entry names its device.
BootEntryResult registerBootEntry(const std::string& bootPartition, std::string_view entryTitle, int bootModule);

// The NT 5 and NT 6 halves.
BootEntryResult registerBootIniEntry(const std::string& bootPartition, std::string_view entryTitle);
BootEntryResult registerBcdEntry(const std::string& bootPartition, std::string_view entryTitle, int bootModule);

}  // namespace starsail
