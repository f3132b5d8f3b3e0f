/*
 * Answers which density a window has and converts layout lengths with it. The density used for
 * drawing is the one setLayoutDpi stored as a property on the top-level window, so px and
 * deviceRect follow that stored value, not the monitor's current one. Until a value is stored, and
 * again after forgetLayoutDpi, they fall back to systemDpi.
 */
#include "platform/kit/win32/dpi.h"

#include "platform/kit/dpi_scale.h"
#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

namespace {

constexpr const wchar_t* dpiProperty = L"StarSailDpi";

// Windows 10's per-window query, absent on older systems.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
GetDpiForWindowFn perWindowQuery() {
  // Looked up once; a null result sends dpiOfWindow to the system's density.
  static const auto query = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return query;
}

}  // namespace

int systemDpi() {
  static const int dpi = [] {
    win32::WindowDc screen(nullptr);
    const int found = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return found > 0 ? found : layoutDpi;
  }();
  return dpi;
}

int dpiOfWindow(HWND window) {
  if (auto query = perWindowQuery(); query && window)
    if (UINT dpi = query(window); dpi > 0) return int(dpi);
  return systemDpi();
}

int layoutDpiOf(HWND window) {
  HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
  // GetPropW gives null when nothing is stored, so 0 means unset here.
  const auto stored = top ? int(reinterpret_cast<INT_PTR>(GetPropW(top, dpiProperty))) : 0;
  return stored > 0 ? stored : systemDpi();
}

void setLayoutDpi(HWND top, int dpi) { SetPropW(top, dpiProperty, reinterpret_cast<HANDLE>(INT_PTR(dpi))); }

void forgetLayoutDpi(HWND top) { RemovePropW(top, dpiProperty); }

int px(HWND window, int layoutLength) { return scaledLength(layoutLength, layoutDpiOf(window)); }

Rect deviceRect(HWND window, Rect layoutRect) { return scaledRect(layoutRect, layoutDpiOf(window)); }

}  // namespace starsail::kit::win32r
