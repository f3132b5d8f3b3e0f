// Writing, copying and removing files; creating folders.
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail {

// An existing file is emptied as it is opened, so a failed write can leave it truncated. Where the
// old content must survive a failure, write under another name and then use moveFileReplacing, as
// the unpacking of archives does. Nobody else can open the file during the write.
bool writeWholeFile(std::string_view path, std::string_view bytes) {
  win32::UniqueHandle file(CreateFileW(win32::wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  if (bytes.size() > MAXDWORD) return false;
  DWORD written = 0;
  return WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}

bool clearReplaceBlockingAttributes(std::string_view path) {
  const std::wstring file = win32::wide(path);
  const DWORD attributes = GetFileAttributesW(file.c_str());
  // A missing file has nothing that blocks, so it counts as success; a missing folder on the way
  // reports another error and gives false.
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  constexpr DWORD blocking = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (!(attributes & blocking)) return true;
  const DWORD kept = attributes & ~blocking;
  // Other attributes survive: read-only with archive (0x21) becomes archive (0x20). Hidden alone
  // (0x2) leaves 0, for which Windows has the value FILE_ATTRIBUTE_NORMAL.
  return SetFileAttributesW(file.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL) != FALSE;
}

bool appendToFile(std::string_view path, std::string_view bytes) {
  // With append access alone each write lands at the file's current end, so no seek is needed even
  // when another process appends too.
  win32::UniqueHandle file(CreateFileW(win32::wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || bytes.size() > MAXDWORD) return false;
  DWORD written = 0;
  return WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}

// Moving a file to another volume fails, since copying is not allowed by the flags; keep both
// paths on one volume.
bool moveFileReplacing(std::string_view from, std::string_view to) {
  return MoveFileExW(win32::wide(from).c_str(), win32::wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool copyFileReplacing(std::string_view from, std::string_view to) {
  const std::wstring target = win32::wide(to);
  // CopyFile refuses to replace a read-only or hidden file.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return CopyFileW(win32::wide(from).c_str(), target.c_str(), FALSE) != FALSE;
}

bool removeFile(std::string_view path) {
  const std::wstring file = win32::wide(path);
  // What counts is that the file is gone, so a path that did not exist also gives true.
  return DeleteFileW(file.c_str()) || GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Windows refuses to remove a folder that still has contents, so taking back an unpacking spares
// folders that hold other files.
bool removeEmptyFolder(std::string_view path) {
  const std::wstring folder = win32::wide(path);
  return RemoveDirectoryW(folder.c_str()) || GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Text after the last separator is taken as a file name and not created: "C:\a\b\c.txt" and
// "C:\a\b\" both create "C:\a" and then "C:\a\b". End the path with a backslash to create its last
// part.
bool createFolderPath(std::string_view path) {
  const std::wstring full = win32::wide(path);
  const std::size_t end = full.find_last_of(L"\\/");
  if (end == std::wstring::npos) return true;  // no folder part
  // Each folder on the way, from the first one below the root.
  for (std::size_t at = full.find_first_of(L"\\/", full.size() > 2 && full[1] == L':' ? 3 : 1);
       at != std::wstring::npos && at <= end; at = full.find_first_of(L"\\/", at + 1)) {
    // The result is ignored because a folder that already exists also fails here; the attribute
    // check after the loop decides.
    CreateDirectoryW(full.substr(0, at).c_str(), nullptr);
  }
  const DWORD attributes = GetFileAttributesW(full.substr(0, end).c_str());
  // A separator before index 3, as in "C:\x.txt" where `end` is 2, leaves just a root, which is
  // accepted without a check.
  return end < 3 || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace starsail
