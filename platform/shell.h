// The shell's "open" verb.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// Asks the shell to open a URL, document or program, shown normally; the result is ignored.
void shellOpen(std::string_view target);

// The shell's folder browser with an edit box, titled `title`: the chosen folder (no trailing
// backslash unless it is a drive root), or empty when the user cancelled or chose no file-system
// folder.
std::string chooseFolder(std::string_view title);

}  // namespace starsail
