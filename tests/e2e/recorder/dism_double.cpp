/*
 * Finds the folder that a dism command line names after /MountDir: and either lists the files
 * below it as text or deletes what it holds. Both public functions get the folder from mountFolder
 * and walk it through forEachEntry, recursing into subfolders. Listing must come before emptying,
 * since nothing is left to list afterwards.
 */
#include "dism_double.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace recorder {
namespace {

// Takes what follows the key up to the next blank or the end, so the path itself must hold no
// blank: "/MountDir:C:\m /Commit" gives "C:\m".
std::wstring mountFolder(const std::wstring& commandLine) {
  const std::wstring key = L"/MountDir:";
  const std::size_t at = commandLine.find(key);
  if (at == std::wstring::npos) return {};
  const std::size_t start = at + key.size();
  const std::size_t end = commandLine.find(L' ', start);
  return commandLine.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

// Calls visit(name, found) for every entry of the folder but "." and "..".
template <typename Visit>
void forEachEntry(const std::wstring& folder, Visit visit) {
  WIN32_FIND_DATAW found;
  const starsail::win32::FileSearch search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") visit(name, found);
  } while (FindNextFileW(search.get(), &found));
}

// Every file below the folder, by its path inside it, with its size.
void collect(const std::wstring& folder, const std::wstring& inside, std::vector<std::string>& lines) {
  forEachEntry(folder, [&](const std::wstring& name, const WIN32_FIND_DATAW& found) {
    const std::wstring path = inside.empty() ? name : inside + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) collect(folder + L"\\" + name, path, lines);
    else lines.push_back("  mounted: " + starsail::win32::narrow(path) + " (" + std::to_string(found.nFileSizeLow) + " bytes)\r\n");
  });
}

void removeBelow(const std::wstring& folder) {
  forEachEntry(folder, [&](const std::wstring& name, const WIN32_FIND_DATAW& found) {
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // RemoveDirectoryW takes only an empty folder, so the contents go first.
      removeBelow(path);
      RemoveDirectoryW(path.c_str());
    } else {
      // DeleteFileW refuses a read-only file, so the attributes are reset before it.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  });
}

}  // namespace

std::string mountedFiles(const std::wstring& commandLine) {
  const std::wstring folder = mountFolder(commandLine);
  if (folder.empty()) return {};
  std::vector<std::string> lines;
  collect(folder, L"", lines);
  // The file system decides the order of the walk; sorting gives the same text for the same files.
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

void emptyMountFolder(const std::wstring& commandLine) {
  if (commandLine.find(L"/Unmount-") == std::wstring::npos) return;
  const std::wstring folder = mountFolder(commandLine);
  // With an empty folder the search pattern would be "\*", the root of the current drive, and the
  // deletion would start there.
  if (!folder.empty()) removeBelow(folder);
}

}  // namespace recorder
