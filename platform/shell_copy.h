// The shell's file copy with its own progress window.
#pragma once
#include <string_view>

namespace starsail {

// Copies a file with the shell (SHFileOperation FO_COPY, no flags): the shell shows progress
// and asks its own questions, such as before replacing a file. True when the copy ended
// without an error and nothing of it was cancelled.
bool shellCopyWithProgress(std::string_view from, std::string_view to);

}  // namespace starsail
