// The 32-bit release must start on Windows 2000 and XP, whose kernel32 lacks GetTickCount64.
// The compiler's thread library imports it, so the release build supplies the import slot
// itself: the real function where the system has it, else a 64-bit count built on GetTickCount.
#include <windows.h>

#if defined(__i386__)

namespace {

ULONGLONG WINAPI tickCount64FromTickCount() {
  // GetTickCount wraps every 49.7 days; count the wraps. Callers only need a monotonic value.
  static volatile LONG lastLow = 0;
  static volatile LONG wraps = 0;
  const DWORD now = GetTickCount();
  const DWORD before = static_cast<DWORD>(InterlockedExchange(&lastLow, static_cast<LONG>(now)));
  if (now < before) InterlockedIncrement(&wraps);
  return (static_cast<ULONGLONG>(static_cast<DWORD>(wraps)) << 32) | now;
}

ULONGLONG WINAPI tickCount64() {
  using Routine = ULONGLONG(WINAPI*)();
  static Routine system = [] {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetTickCount64"))) : nullptr;
  }();
  return system ? system() : tickCount64FromTickCount();
}

}  // namespace

// The import slot the thread library calls through; defined here, the linker takes it before
// kernel32's.
extern "C" {
extern void* const starsailTickCount64Slot __asm__("__imp__GetTickCount64@0");
void* const starsailTickCount64Slot = reinterpret_cast<void*>(&tickCount64);
}

#endif
