// The interface word of a DISK line, from the disk's STORAGE_BUS_TYPE.
#pragma once
#include <optional>
#include <string>

namespace starsail::tools {

// "IDE" for an ATA disk (the one the program tells apart: Ghost may then use its IDE access),
// "SATA", "SCSI", "USB", "NVME" and so on for the others, "UNKNOWN" when the disk did not say.
// No name but "IDE" contains those three letters in any case, so a DISK line can only read as
// an IDE disk when it is one.
std::wstring busName(std::optional<int> busType);

}  // namespace starsail::tools
