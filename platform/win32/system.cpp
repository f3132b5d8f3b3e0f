// Facts about the running Windows.
#include "platform/system.h"

#include <windows.h>

namespace starsail {

LocalTime localTime() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

WindowsVersion windowsVersion() {
  const DWORD version = GetVersion();
  return WindowsVersion{int(LOBYTE(LOWORD(version))), int(HIBYTE(LOWORD(version)))};
}

bool isWow64Process() {
  // Looked up at run time: Windows 2000 and early XP have no IsWow64Process.
  using IsWow64 = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto query = reinterpret_cast<IsWow64>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
  BOOL wow64 = FALSE;
  return query && query(GetCurrentProcess(), &wow64) && wow64;
}

bool runsOnTestMachine() {
  // Wine's ntdll exports its version; Windows' never does.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace starsail
