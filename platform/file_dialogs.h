// The system's dialogs for choosing a file to open or a file name to save under.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// Shows the dialog owned by the active window of the calling (user-interface) thread, starting
// in the current folder, with one filter (description and pattern, such as "映像文件（*.gho）"
// and "*.gho"). The chosen path, or empty when the user cancels. The process's current folder
// is the same afterwards as before. The save dialog asks before it returns a file that exists
// already (the system's overwrite prompt): the user replaces it, or chooses again.
std::string saveFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern);
std::string openFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern);

}  // namespace starsail
