// Start-up: the order in which the program comes up, and the preparation thread.
#pragma once

namespace starsail {

// The process entry after the runtime's own start: bringUpProgram, the message loop until
// mainWindow is destroyed, endProgram; returns 0.
int startProgram();
// The kit, the global objects, the exit routine, and mainWindow created and shown.
void bringUpProgram();
// mainWindow's created event: installs the handlers and starts the preparation thread.
void onMainWindowCreated();
// Runs once on its own thread: status pictures, menus, then the checks.
void prepareMainWindow();

}  // namespace starsail
