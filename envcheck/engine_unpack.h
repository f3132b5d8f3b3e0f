// The download engine on disk: the archive the program carries, unpacked below the system
// drive where the engine binding loads it from.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// "<system drive>\StarSail\download": its presence means the engine is unpacked.
std::string engineFolder(std::string_view systemDrive);

// Unpacks download.zip into "<system drive>\StarSail\" (through "download.zip" in the temporary
// folder, which stays there) unless the engine folder exists. True when the engine folder
// exists afterwards. An archive that is damaged or names paths outside the folder unpacks
// nothing, so no half-written engine is left for XL_Init to load.
bool unpackEngineWhenMissing(std::string_view systemDrive);

}  // namespace starsail
