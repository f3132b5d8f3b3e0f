// How a double ends when a scenario steers it through files at the root of C:: while
// C:\<name>.hold exists it keeps running, as a long Ghost run does, and C:\<name>.exit holds the
// exit code it then ends with (ghost32.exe.hold, ghost32.exe.exit).
#pragma once
#include <string>

namespace recorder {

// Waits while the hold file exists; the exit code of the exit file, or `otherwise` without one.
int steeredExitCode(const std::wstring& name, int otherwise);

}  // namespace recorder
