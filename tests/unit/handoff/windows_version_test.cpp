// Windows version classes and the boot menu of each.
#include <gtest/gtest.h>

#include "handoff/preflight/windows_version.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// An unlisted version, whether older, newer or in between such as 5.3, gets class -1, which
// bootMenuOfClass must turn into BootMenu::none.
TEST(WindowsVersionTest, ClassesAndMenus) {
  struct Case {
    const char* version;
    int versionClass;
    BootMenu menu;
  } cases[] = {
      {"5.0", 1, BootMenu::bootIni}, {"5.1", 2, BootMenu::bootIni},  {"5.2", 3, BootMenu::bootIni},
      {"6.0", 4, BootMenu::bcdStore}, {"6.1", 5, BootMenu::bcdStore}, {"6.2", 6, BootMenu::bcdStore},
      {"5.3", -1, BootMenu::none},   {"6.3", -1, BootMenu::none},    {"10.0", -1, BootMenu::none},
      {"4.0", -1, BootMenu::none},
  };
  fake::resetMachine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // One reset serves the whole table, so windowsVersionClass() must ask the machine on each
    // call; a remembered answer would give 5.1 the class of 5.0.
    fake::machine().windowsVersion = c.version;
    EXPECT_EQ(windowsVersionClass(), c.versionClass);
    EXPECT_EQ(bootMenuOfClass(windowsVersionClass()), c.menu);
  }
}

}  // namespace
}  // namespace starsail
