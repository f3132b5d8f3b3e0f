// Unpacking a ZIP archive into a folder.
#pragma once
#include <string_view>

namespace starsail {

// Unpacks every entry of the archive below `folder` (a Windows path ending with a backslash),
// keeping the archive's folders. All or nothing: the whole archive is read and checked first
// (every entry's CRC, every name a relative path that stays inside the folder, no "..", no
// drive or root), and each file is written under a temporary name and renamed when complete;
// when anything fails, the files and folders written so far are removed again. True when every
// entry was unpacked.
bool unzipInto(std::string_view archivePath, std::string_view folder);

}  // namespace starsail
