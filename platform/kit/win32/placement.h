// Where the renderer opens a window: over the program's window the user is looking at.
#pragma once
#include <windows.h>

namespace starsail::kit::win32r {

// The program's window in front, other than `except`: the foremost visible, not minimised,
// top-level window of this thread that the renderer made; none when there is no such window.
HWND programWindowInFront(HWND except = nullptr);

// Moves the window to the centre of `over` (the work area when there is none), inside the work
// area of the monitor it then shows on.
void centreOnWindow(HWND window, HWND over);

}  // namespace starsail::kit::win32r
