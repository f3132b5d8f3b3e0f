// Questions about files and folders.
#include <windows.h>
#include <commdlg.h>
#include <shlwapi.h>

#include "platform/files.h"
#include "platform/win32/wide.h"

namespace starsail {

bool pathExists(std::string_view path) { return PathFileExistsW(win32::wide(path).c_str()) != FALSE; }

bool folderExists(std::string_view path) { return PathIsDirectoryW(win32::wide(path).c_str()) != FALSE; }

std::optional<std::uint64_t> fileSize(std::string_view path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(win32::wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string fileTitleOf(std::string_view path) {
  wchar_t title[256] = {};
  if (GetFileTitleW(win32::wide(path).c_str(), title, 256) != 0) return {};
  return win32::narrow(title);
}

}  // namespace starsail
