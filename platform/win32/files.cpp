/*
 * Finds the folder of the running program and reads files into strings, whole or by range. Both
 * readers open only an existing file, let other processes keep it open for writing, and return
 * nothing rather than a partial result.
 */
#include <windows.h>

#include "platform/files.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail {

std::string programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // A truncated path returns the full buffer size, so only a smaller count is complete;
    // otherwise the buffer doubles, 260 to 520 characters.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  auto slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) path.resize(slash);
  return win32::narrow(path);
}

std::optional<std::string> readWholeFile(std::string_view path) {
  win32::UniqueHandle file(CreateFileW(win32::wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  // The 256 MiB cap also keeps the size within ReadFile's DWORD count.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 256 * 1024 * 1024) return std::nullopt;
  std::string bytes(size_t(size.QuadPart), '\0');
  DWORD done = 0;
  if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &done, nullptr) || done != bytes.size()))
    return std::nullopt;
  return bytes;
}

std::optional<std::string> readFileRange(std::string_view path, std::uint64_t offset, std::size_t count) {
  win32::UniqueHandle file(CreateFileW(win32::wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER at{};
  at.QuadPart = LONGLONG(offset);
  if (!file || count > 0x7FFFFFFF || !SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return std::nullopt;
  std::string bytes(count, '\0');
  DWORD done = 0;
  // A range running past the end reads short and yields nothing; a zero count yields an empty
  // string.
  if (count && (!ReadFile(file.get(), bytes.data(), DWORD(count), &done, nullptr) || done != count)) return std::nullopt;
  return bytes;
}

}  // namespace starsail
