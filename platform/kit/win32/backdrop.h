// See-through controls: a label or picture shows what lies beneath it (its parent's background
// and any control it overlaps, such as the progress bar under its percentage) instead of
// painting a box over its neighbours.
#pragma once
#include <windows.h>

namespace starsail::kit::win32r {

// Sent to the renderer's containers and top-level windows: paint your background into the
// device context in wParam (already offset to your client coordinates).
inline constexpr UINT paintBackgroundMessage = WM_APP + 3;

// WM_PRINTCLIENT with this flag asks a control to draw only its own content, the caller having
// drawn what lies beneath it.
inline constexpr LPARAM contentOnly = 0x10000000;

// Paints, into a DC in the child's client coordinates, its parent's background and then the
// visible siblings beneath the child that it overlaps.
void paintBackdrop(HWND child, HDC dc);
// Redraws a control, and the see-through controls above it that show it through.
void invalidateControl(HWND control);
bool isSeeThrough(HWND control);

}  // namespace starsail::kit::win32r
