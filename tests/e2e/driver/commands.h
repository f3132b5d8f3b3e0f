// The driver's commands; each returns the process exit code.
#pragma once
#include <string>
#include <vector>

namespace driver {

int run(const std::vector<std::string>& args);

}  // namespace driver
