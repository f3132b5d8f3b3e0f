// Questions about files and folders.
#include <windows.h>
#include <shlwapi.h>


#include "platform/files.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail {

// True for a folder as well as a file.
bool pathExists(std::string_view path) { return PathFileExistsW(win32::wide(path).c_str()) != FALSE; }

bool folderExists(std::string_view path) { return PathIsDirectoryW(win32::wide(path).c_str()) != FALSE; }

std::optional<std::uint64_t> fileSize(std::string_view path) {
  // Windows opens a device (NUL, COM1, CONOUT$...) for any name it reads as one: only a file on
  // a disk has a size. Reading attributes conflicts with no other opener's sharing.
  const win32::UniqueHandle file(CreateFileW(win32::wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION data{};
  if (!GetFileInformationByHandle(file.get(), &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  // Joins the two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
  return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// An empty list means either that nothing matched or that the folder could not be searched.
// Windows matches the pattern against short 8.3 names too, so "*.htm" may also return "page.html".
std::vector<FolderEntry> listFolder(std::string_view folder, std::string_view pattern) {
  std::vector<FolderEntry> entries;
  std::wstring query = win32::wide(folder);
  // An empty folder gets no backslash, so the search runs in the current folder and not in the
  // drive's root.
  if (!query.empty() && query.back() != L'\\') query += L'\\';
  query += win32::wide(pattern);
  WIN32_FIND_DATAW found{};
  const win32::FileSearch search(FindFirstFileW(query.c_str(), &found));
  if (!search) return entries;
  do {
    const std::wstring name = found.cFileName;
    // Every folder but a root lists itself and its parent; a caller descending into subfolders
    // would go round in circles on them.
    if (name == L"." || name == L"..") continue;
    entries.push_back({win32::narrow(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(search.get(), &found));
  return entries;
}

std::optional<std::string> shortPathName(std::string_view path) {
  const std::wstring longPath = win32::wide(path);
  // Without a buffer the call returns the length including the closing null, while the second call
  // returns it without. A 12-character short path gives 13, then 12, so `written` reaching
  // `needed` means the path grew in between.
  const DWORD needed = GetShortPathNameW(longPath.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring shortPath(needed, L'\0');
  const DWORD written = GetShortPathNameW(longPath.c_str(), shortPath.data(), needed);
  if (written == 0 || written >= needed) return std::nullopt;
  // Cuts off the place reserved for the null, which would otherwise stay in the string as a
  // character.
  shortPath.resize(written);
  return win32::narrow(shortPath);
}

}  // namespace starsail
