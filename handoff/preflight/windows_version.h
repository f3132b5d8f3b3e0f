// The Windows version classes and the boot menu each one uses.
#pragma once

namespace starsail {

// 1 to 6 for Windows 5.0, 5.1, 5.2, 6.0, 6.1 and 6.2; -1 for any other version.
int windowsVersionClass();

enum class BootMenu { none, bootIni, bcdStore };

// boot.ini for classes 1 to 3, the BCD store for 4 to 6, none otherwise.
BootMenu bootMenuOfClass(int versionClass);

}  // namespace starsail
