// Commands that stand in for the shell and the keyboard: the tray icon's messages to the
// program's main window, and a choice in the program's pop-up menu.
#pragma once
#include "command_support.h"

namespace driver {

// tray CODE: the notification area reports the mouse message CODE on the icon (515 left
// double-click, 516 right button), as message 11685 to the window named mainWindow.
int trayCallback(const Args& a);
// taskbar-created: the shell's notice that the notification area was created anew.
int taskbarCreated(const Args& a);
// menu-choose N [SECONDS]: in the pop-up menu that shows, the N-th item that can be chosen
// (separators do not count), as the keyboard chooses it.
int chooseMenuItem(const Args& a);

}  // namespace driver
