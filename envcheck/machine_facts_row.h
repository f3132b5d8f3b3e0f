// The machine's facts on the check page, inside the hardware row: firmware and Secure Boot,
// the partition style, the recovery environment, BitLocker, and which images the machine can
// take. A GPT disk fails the row only when no route is left.
#pragma once
#include "envcheck/check_page.h"
#include "envcheck/machine_routes.h"

namespace starsail {

// `gptSector`: the sector check's answer, for a system disk whose partition table Windows does
// not give. Remembers the facts for the download page and the reinstall.
MachineRoutes showMachineFacts(CheckPage& page, bool gptSector);

// Marks the items of the system list this machine cannot install: their button says "无法安装"
// and their text why. Asks the resolver for each item's file name, so runs off the
// user-interface thread, and only when one of the routes is closed.
void markSystemItems(kit::Control systemList, const MachineRoutes& routes);

}  // namespace starsail
