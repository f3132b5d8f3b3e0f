// The one-time boot entry that starts the boot image from a ramdisk, in the running Windows'
// own store, through the BCD editor the DOS route uses: a ramdisk options object (where
// boot.sdi lies), an osloader entry on the ramdisk, in the menu and booted once. Every command's
// exit code is checked; whatever was created is handed to the take-back as it is created.
#pragma once
#include <string>

#include "handoff/step_result.h"
#include "modern/take_back.h"
#include "modern_plan/reinstall_plan.h"

namespace starsail {

struct RamdiskEntry {
  std::string editor;   // how the BCD editor is started
  std::string options;  // "{guid}" of the ramdisk options
  std::string entry;    // "{guid}" of the osloader entry
};

// store: the store volume's drive text "D:". The objects go into `entry` and `takeBack`.
StepResult createRamdiskEntry(const std::string& store, Firmware firmware, RamdiskEntry& entry, TakeBack& takeBack);

}  // namespace starsail
