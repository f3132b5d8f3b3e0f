/*
 * Creates a folder named after the process id when constructed and deletes it with everything
 * beneath it when destroyed, ignoring any failure.
 */
#include "tests/win/handoff/scratch_folder.h"

#include <windows.h>

#include "platform/files.h"
#include "platform/win32/wide.h"

namespace starsail::test {
namespace {

void removeTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // A read-only file cannot be deleted, so its attributes are reset first; the type check uses
      // those read by the search.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
      else DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    // An open search handle would keep RemoveDirectoryW from removing the folder.
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder() : path_(tempFolder() + "starsail-handoff-" + std::to_string(GetCurrentProcessId())) {
  CreateDirectoryW(win32::wide(path_).c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { removeTree(win32::wide(path_)); }

}  // namespace starsail::test
