// Where a window opens: centred on the window the user is looking at (the one that raised it,
// or the program's window in front), never partly off the screen's work area.
#pragma once
#include "platform/kit/control_state.h"

namespace starsail::kit {

// The place of a window of the given size, centred on `over` (device pixels), then moved
// inside `workArea`; a window larger than the work area starts at its top left corner.
Rect centredOn(const Rect& over, int width, int height, const Rect& workArea);

}  // namespace starsail::kit
