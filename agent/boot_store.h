// The boot configuration the agent edits: the store the firmware's boot manager reads, named
// explicitly (the recovery environment's own {current} is the ramdisk), through bcdedit.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "modern_plan/reinstall_plan.h"

namespace starsail {

// UEFI: "<esp>:\EFI\Microsoft\Boot\BCD"; BIOS: "<boot>:\Boot\BCD".
std::string bootStorePath(Firmware firmware, char letter);

// The boot manager's default in bcdedit's listing of {bootmgr} ("default  {guid}"); empty when
// the listing names none.
std::string defaultInListing(std::string_view listing);

// The boot manager's default entry, "{guid}"; empty when it has none; nothing when bcdedit fails.
std::optional<std::string> bootManagerDefault(std::string_view store);

// bcdedit /store <store> /default <entry>; true on exit code 0.
bool setBootDefault(std::string_view store, std::string_view entry);

// bcdedit /store <store> /delete <entry>; true on exit code 0.
bool deleteBootEntry(std::string_view store, std::string_view entry);

// The EFI system partition has no letter in the recovery environment: it gets the highest
// free one with "mountvol <letter>: /s". Nothing when no letter is free or mountvol fails.
std::optional<char> mountEfiPartition();
// "mountvol <letter>: /d"; a failure is logged (the restart takes the letter away anyway).
void unmountEfiPartition(char letter);

// bcdboot <target>:\Windows /s <system>: /f UEFI|BIOS; true on exit code 0.
bool writeBootFiles(char target, char system, Firmware firmware);

}  // namespace starsail
