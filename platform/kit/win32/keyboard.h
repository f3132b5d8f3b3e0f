// Keyboard use of the renderer's windows, applied to every message their loops take: Tab and
// the arrows move through the controls of the page shown (hidden pages are skipped), Enter
// presses the focused button (in a message box, the focused or else the first button), Esc
// closes a message box as cancelled.
#pragma once
#include <windows.h>

namespace starsail::kit::win32r {

// Translates and dispatches one message of a renderer's message loop.
void dispatchMessage(MSG& message);

// WM_NEXTDLGCTL, which Tab sends to the window: the focus moves to the next (or previous, or
// the given) control that takes it, and focus rectangles show from then on.
void moveFocus(HWND root, WPARAM wParam, LPARAM lParam);

}  // namespace starsail::kit::win32r
