// What the DOS side can read. Its NTFS driver names files in code page 936, and the batch file
// is written in it: a character that code page cannot hold becomes "?", and Ghost then cannot
// open the file.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// True when the text comes back unchanged from code page 936.
bool dosCanRead(std::string_view text);

// The file name with every character that code page 936 cannot hold replaced by "_".
std::string dosReadableName(std::string_view fileName);

}  // namespace starsail
