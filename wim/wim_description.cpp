/*
 * Maps architecture codes to the enum and on to display names, finds an image by its index and
 * tests an image's version for Windows 11.
 */
#include "wim/wim_description.h"

namespace starsail::wim {

Architecture architectureFromCode(int code) {
  switch (code) {
    case 0: return Architecture::x86;
    case 5: return Architecture::arm;
    case 6: return Architecture::ia64;
    case 9: return Architecture::x64;
    case 12: return Architecture::arm64;
    default: return Architecture::unknown;
  }
}

const char* architectureName(Architecture arch) {
  switch (arch) {
    case Architecture::x86: return "x86";
    case Architecture::x64: return "x64";
    case Architecture::arm: return "ARM";
    case Architecture::arm64: return "ARM64";
    case Architecture::ia64: return "IA64";
    case Architecture::unknown: break;
  }
  return "未知";
}

// Compares the stored index, not the position; a number that no image carries gives null. The
// pointer refers into `images` and lasts only as long as that vector is left unchanged.
const WimImage* WimDescription::image(int index) const {
  for (const WimImage& i : images)
    if (i.index == index) return &i;
  return nullptr;
}

// An image without a version counts as not Windows 11.
bool isWindows11(const WimImage& image) {
  return image.version && image.version->major == 10 && image.version->minor == 0 && image.version->build >= 22000;
}

}  // namespace starsail::wim
