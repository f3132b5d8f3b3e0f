// Small path and folder routines of the hand-off, the restore and the backup.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// The Windows folder, ending with a backslash ("C:\WINDOWS\").
std::string windowsFolder();

// The part of a path after its last ":" ("D:\Bak\C.GHO" gives "\Bak\C.GHO"); the whole path
// when it holds no colon.
std::string pathAfterDrive(std::string_view path);

// Appends a backslash to the caller's path when it has none, and creates every missing folder
// of it.
void ensureFolder(std::string& path);

// True for a drive text: a letter and a colon ("C:").
bool isDriveText(std::string_view drive);

// True when the path starts with the drive letter of `drive` (letter case ignored) and a colon.
bool isOnDrive(std::string_view path, std::string_view drive);

}  // namespace starsail
