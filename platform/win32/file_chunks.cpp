/*
 * Feeds a file to a callback piece by piece through one reused buffer, so its size does not decide
 * the memory needed. True means the end was reached; a read error or a callback that returns false
 * ends it with false.
 */
#include "platform/files.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail {

bool readFileChunks(std::string_view path, std::size_t chunkSize, const std::function<bool(std::string_view)>& sink) {
  win32::UniqueHandle file(CreateFileW(win32::wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file || chunkSize == 0) return false;
  std::string buffer(chunkSize, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer.data(), DWORD(chunkSize), &got, nullptr)) return false;
    if (got == 0) return true;
    // The view holds only during this call, because the next read overwrites the buffer.
    if (!sink(std::string_view(buffer.data(), got))) return false;
  }
}

std::string pathForLibraries(std::string_view path) { return std::string(path); }

}  // namespace starsail
