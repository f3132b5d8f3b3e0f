// What a kit backend provides: the Win32 renderer in the program, the headless one in tests.
#pragma once
#include <functional>

#include "platform/kit/control_state.h"
#include "platform/kit/message_box.h"

namespace starsail::kit {
class WindowModel;
class PopupMenu;
}

namespace starsail::kit::backend {

void initialise();
bool onUiThread();
void runOnUiThread(const std::function<void()>& routine);
void runMessageLoop(WindowModel& mainWindow);
void pumpPendingInput();
// The program's end: from then on no box or window is shown any more.
void endInteraction();
bool interactionEnded();

// Creates the native window of a model and fires its created event; modal loads return when
// the window is destroyed. Called on the user-interface thread.
void loadWindow(WindowModel& window, bool modal);
void destroyWindow(WindowModel& window);
// The window was shown, hidden or minimised in the model.
void windowVisibilityChanged(WindowModel& window);

// A property of a control changed (any thread); the backend brings the native control up to date.
void propertyChanged(ControlState& control, Property property);

int messageBox(const MessageBoxRequest& request);  // on the user-interface thread
void popUpMenu(const PopupMenu& menu, int x, int y, bool atCursor);

}  // namespace starsail::kit::backend
