// The Windows, system and temporary folders.
#include <windows.h>

#include "platform/files.h"
#include "platform/system.h"
#include "platform/win32/wide.h"

namespace starsail {

std::string windowsDirectory() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT n = GetWindowsDirectoryW(folder, MAX_PATH + 1);
  // When the buffer is too small the call returns the size it needs, so a large n means nothing
  // usable was written.
  if (n == 0 || n > MAX_PATH) return {};
  std::string text = win32::narrow(folder);
  // Callers get no trailing backslash, so they add their own.
  if (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}

std::string nativeSystemFolder() {
  // A 32-bit process on 64-bit Windows is redirected away from the real System32; the Sysnative
  // alias reaches it.
  if (isWow64Process()) return windowsDirectory() + "\\Sysnative\\";
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return {};
  std::string text = win32::narrow(folder);
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

std::string tempFolder() {
  // A temporary path may be MAX_PATH + 1 characters long, plus the terminator.
  wchar_t folder[MAX_PATH + 2] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 2, folder);
  if (n == 0 || n > MAX_PATH + 1) return {};
  std::string text = win32::narrow(folder);
  if (text.back() != '\\') text += '\\';
  return text;
}

}  // namespace starsail
