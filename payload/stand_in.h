// Stand-ins for the deployer's proprietary payloads. Test builds carry these tiny text files in
// place of the boot loader, the DOS image, Ghost and the other files we may not ship; each one
// begins with the marker below, which no real payload can begin with (a loader starts with
// boot code, the DOS image with the gzip magic, a program with "MZ").
#pragma once
#include <string_view>

namespace starsail {

inline constexpr std::string_view standInMarker = "STARSAIL STAND-IN PAYLOAD";

// True when the bytes are a stand-in rather than the real file.
bool isStandIn(std::string_view bytes);

}  // namespace starsail
