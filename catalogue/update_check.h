// The update check: the server's version text against the program's own, byte for byte.
#pragma once
#include <string_view>

namespace starsail {

inline constexpr const char* latestVersionPath = "/Daruze/starsail/updata.ini";
inline constexpr const char* changeLogPath = "/Daruze/starsail/updatalog.txt";
inline constexpr const char* updateLinkPath = "/Daruze/starsail/updataurl.txt";
inline constexpr const char* sharePath = "/Daruze/starsail/share.txt";

// True when the two texts differ in any byte: an older or newer version, a line break or
// blank around it, or an empty text after a failed fetch. Versions are not ordered.
bool versionDiffers(std::string_view serverVersion, std::string_view ownVersion);

// Fetches the latest version text and compares it with the program's.
bool updateWindowNeeded(std::string_view ownVersion);

}  // namespace starsail
