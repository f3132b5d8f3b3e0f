// Renaming and removing whole folders. A removal never follows a link: Windows' own folders
// hold junctions ("\Users\All Users" points at \ProgramData), and following one would empty a
// folder that is not being removed.
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail {
namespace {

bool gone(const std::wstring& path) { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; }

bool removeEntry(const std::wstring& path, DWORD attributes);

bool removeContents(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  win32::FileSearch find(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool all = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    all = removeEntry(folder + L"\\" + name, found.dwFileAttributes) && all;
  } while (FindNextFileW(find.get(), &found));
  return all;
}

bool removeEntry(const std::wstring& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
  const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
  // A link to a folder is removed as an empty folder: the link goes, what it points at stays.
  if (folder && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) removeContents(path);
  if (folder) return RemoveDirectoryW(path.c_str()) || gone(path);
  return DeleteFileW(path.c_str()) || gone(path);
}

}  // namespace

bool moveFolder(std::string_view from, std::string_view to) {
  return MoveFileExW(win32::wide(from).c_str(), win32::wide(to).c_str(), 0) != FALSE;
}

bool removeFolderTree(std::string_view path) {
  const std::wstring folder = win32::wide(path);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  return removeEntry(folder, attributes);
}

}  // namespace starsail
