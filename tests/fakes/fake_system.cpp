// The fake machine's Windows: the version a test sets, and whether it is a test machine.
#include <cstdlib>

#include "platform/system.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

LocalTime localTime() {
  std::lock_guard guard(fake::machine().lock);
  return fake::machine().clock;
}

WindowsVersion windowsVersion() {
  std::lock_guard guard(fake::machine().lock);
  const std::string& text = fake::machine().windowsVersion;  // "6.1"
  const auto dot = text.find('.');
  return WindowsVersion{std::atoi(text.c_str()), dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1)};
}

bool isWow64Process() { return fake::machine().wow64; }

bool runsOnTestMachine() { return fake::machine().testMachine; }

}  // namespace starsail
