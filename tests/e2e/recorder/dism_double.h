// What the DISM double does to the mount folder named by /MountDir: in its command line.
#pragma once
#include <string>

namespace recorder {

// One line per file under the mount folder, "  mounted: <path inside the image> (<bytes> bytes)",
// sorted; empty when the command line names no folder.
std::string mountedFiles(const std::wstring& commandLine);

// At an unmount (/Commit or /Discard), empties the mount folder as DISM does.
void emptyMountFolder(const std::wstring& commandLine);

}  // namespace recorder
