// Finding windows of any process by the layout name the kit gives them.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/wide.h"

namespace driver {

// UTF-8 <-> UTF-16: the program's own conversions.
using starsail::win32::narrow;
using starsail::win32::wide;

// The layout name a window carries ("" when none).
std::wstring layoutNameOf(HWND window);
// Every window (top-level and child, visible or not) whose layout name is the given one;
// "WINDOW/NAME" keeps those inside the top-level window of layout name WINDOW (several windows
// have a 窗口EX1).
std::vector<HWND> windowsNamed(const std::wstring& name);
// Top-level windows with the given caption.
std::vector<HWND> topWindowsWithCaption(const std::wstring& caption);
// The text of a window of another process.
std::wstring textOf(HWND window);
std::wstring classOf(HWND window);

// Waits up to the given seconds for finder to return a window; nullptr when none came.
template <typename Finder>
HWND waitFor(Finder finder, double seconds) {
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(seconds * 1000);
  for (;;) {
    if (HWND found = finder()) return found;
    if (GetTickCount64() >= deadline) return nullptr;
    Sleep(100);  // polling another process's windows; nothing to wait on
  }
}

}  // namespace driver
