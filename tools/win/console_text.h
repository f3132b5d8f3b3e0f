// What the tools print. Into a pipe or a file the text goes as code page 936 bytes (GBK), the
// way a console program prints on Chinese Windows and the way the program reads it back; into a
// console window it goes as Unicode, so it reads right whatever the console's code page.
#pragma once
#include <string>
#include <string_view>

namespace starsail::tools {

std::string codePage936Bytes(std::wstring_view text);

void printText(std::wstring_view text);

// Lines end in CR LF.
void printLine(std::wstring_view line);

// Keeps Windows from asking the user about empty drives (a floppy or card reader without media)
// while the tools look at every drive.
void silenceDriveErrors();

}  // namespace starsail::tools
