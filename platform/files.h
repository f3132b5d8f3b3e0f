// Files and folders of the machine. Paths are Windows paths in UTF-8 ("C:\StarSail\x.ini").
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

// The folder of the running program, without a trailing backslash.
std::string programFolder();

// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(std::string_view path);

}  // namespace starsail
