// The density each top-level window is drawn at: the monitor's where the system tells it per
// window (per-monitor aware programs on Windows 10), else the system's. Children use their
// top-level window's.
#pragma once
#include <windows.h>

#include "platform/kit/control_state.h"

namespace starsail::kit::win32r {

int systemDpi();
// The density a new window at this rectangle (in device pixels) will get; the system's when unknown.
int dpiOfWindow(HWND window);
// The density the renderer laid a window out at (its top-level window's).
int layoutDpiOf(HWND window);
void setLayoutDpi(HWND top, int dpi);
void forgetLayoutDpi(HWND top);

// A layout length or rectangle in the device pixels of the window's density.
int px(HWND window, int layoutLength);
Rect deviceRect(HWND window, Rect layoutRect);

}  // namespace starsail::kit::win32r
