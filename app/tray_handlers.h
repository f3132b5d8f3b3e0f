// mainWindow's notification-area icon: added by the preparation, its events, and where the
// window goes when the user minimises it.
#pragma once

namespace starsail {

// Adds the icon with the program icon and the tooltip, then hooks mainWindow for its events.
void addTrayIcon();
// 515 (left double-click) shows mainWindow, 516 (right button) pops up trayMenu at the cursor;
// when the shell restarts (1120) the icon is added again. Other codes are ignored.
void onTrayEvent(int code);

// Shows mainWindow (also out of the taskbar when it was minimised) and brings it to the front.
void showMainWindow();
// The minimise button: hides mainWindow while the icon is there to bring it back, else
// minimises it to the taskbar, so the window can never be lost.
void tuckAwayMainWindow();

}  // namespace starsail
