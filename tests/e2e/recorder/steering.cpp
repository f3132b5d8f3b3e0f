#include "steering.h"

#include <windows.h>

#include <cstdlib>

#include "platform/win32/handle.h"

namespace recorder {
namespace {

using ChangeWatch = starsail::win32::Owned<HANDLE, FindCloseChangeNotification>;

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void waitWhileExists(const std::wstring& path) {
  // Watching from before the first look: a deletion in between still signals.
  ChangeWatch watch(FindFirstChangeNotificationW(L"C:\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
  while (exists(path)) {
    // The second bounds a notification the file system does not deliver.
    WaitForSingleObject(watch ? watch.get() : GetCurrentProcess(), 1000);
    if (watch) FindNextChangeNotification(watch.get());
  }
}

}  // namespace

int steeredExitCode(const std::wstring& name, int otherwise) {
  const std::wstring base = L"C:\\" + name;
  waitWhileExists(base + L".hold");
  starsail::win32::UniqueHandle file(
      CreateFileW((base + L".exit").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return otherwise;
  char text[16] = {};
  DWORD read = 0;
  ReadFile(file.get(), text, sizeof text - 1, &read, nullptr);
  return std::atoi(text);
}

}  // namespace recorder
