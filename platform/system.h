// Facts about the running Windows.
#pragma once

namespace starsail {

struct WindowsVersion {
  int major = 0;
  int minor = 0;
};

// The machine's local time.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime localTime();

// The version this program is told it runs on (GetVersion: later releases than the manifest
// names report 6.2).
WindowsVersion windowsVersion();

// True for a 32-bit program on 64-bit Windows, whose System32 is redirected.
bool isWow64Process();

// True when the machine is a test machine (Wine, or the fake machine of the unit tests),
// whose boot partition is not a real one.
bool runsOnTestMachine();

}  // namespace starsail
