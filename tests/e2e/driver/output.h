// What every driver command shares: its output lines, its failure text, its time-out argument.
#pragma once
#include <string>
#include <vector>

namespace driver {

using Args = std::vector<std::string>;

// A line on standard output (UTF-8).
void print(const std::string& line);
// The reason on standard error; returns the failing exit code.
int fail(const std::string& why);
// The seconds argument at index, or the fallback when it was left out.
double secondsArg(const Args& a, size_t index, double fallback);

}  // namespace driver
