// Keyboard use of the renderer's windows, applied to every message their loops take: Tab and
// the arrows move through the controls of the page shown (hidden pages are skipped), Enter
// presses the focused button (in a message box, the focused or else the first button), Esc
// closes a message box as cancelled.
#pragma once
#include <windows.h>

namespace starsail::kit::win32r {

// Translates and dispatches one message of a renderer's message loop.
void dispatchMessage(MSG& message);

}  // namespace starsail::kit::win32r
