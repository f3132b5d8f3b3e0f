/*
 * Turns the running Windows version into a class by its place in a table, and the class into a
 * boot menu.
 */
#include "handoff/preflight/windows_version.h"

#include "platform/system.h"

namespace starsail {

int windowsVersionClass() {
  const WindowsVersion v = windowsVersion();
  constexpr struct { int major, minor; } known[] = {{5, 0}, {5, 1}, {5, 2}, {6, 0}, {6, 1}, {6, 2}};
  // Version 6.1 sits at index 4, so it gives class 5 and the BCD store; 10.0 matches no row, so it
  // gives -1 and no menu.
  for (int i = 0; i < 6; ++i)
    if (v.major == known[i].major && v.minor == known[i].minor) return i + 1;
  return -1;
}

BootMenu bootMenuOfClass(int versionClass) {
  if (versionClass >= 1 && versionClass <= 3) return BootMenu::bootIni;
  if (versionClass >= 4 && versionClass <= 6) return BootMenu::bcdStore;
  return BootMenu::none;
}

}  // namespace starsail
