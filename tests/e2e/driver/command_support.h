// What every driver command uses: its arguments, its output, and finding a control by name.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace driver {

using Args = std::vector<std::string>;

// One line on standard output.
void print(const std::string& line);
// One line on standard error; returns the exit code of a failed command.
int fail(const std::string& why);
// Argument `index` as seconds, `fallback` when it was left out.
double secondsArg(const Args& a, size_t index, double fallback);
// The first window carrying the layout name, or nullptr.
HWND firstNamed(const std::string& name);

}  // namespace driver
