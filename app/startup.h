// Start-up: the order in which the program comes up, and the preparation thread.
#pragma once

namespace starsail {

// The process entry after the runtime's own start; returns 0 when the message loop ends.
int startProgram();
// mainWindow's created event: installs the handlers and starts the preparation thread.
void onMainWindowCreated();
// Runs once on its own thread: status pictures, menus, then the checks.
void prepareMainWindow();

}  // namespace starsail
