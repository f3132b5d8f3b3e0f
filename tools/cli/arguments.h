// Reading the tools' command lines: words compared without regard to ASCII letter case, the
// usual ways of asking for help.
#pragma once
#include <string_view>
#include <vector>

namespace starsail::tools {

bool sameWord(std::wstring_view a, std::wstring_view b);

// "/?", "-?", "/h" or "--help".
bool asksForHelp(std::wstring_view argument);

// The arguments after the program name.
std::vector<std::wstring_view> argumentsAfterProgram(int argc, wchar_t** argv);

}  // namespace starsail::tools
