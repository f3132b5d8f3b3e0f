// The end of a run. Workers (the check, the catalogue loads, the image search, the resolver,
// the update window's fill) may still be running when the user leaves: the window models and
// the application state they use must outlive them.
#pragma once

namespace starsail {

// The user leaves (the confirmed exit, the tray's 退出): nothing is shown any more, then the
// update and about windows and mainWindow are destroyed, and the message loop ends.
void closeMainWindow();

// After the message loop: closes mainWindow if something else ended the loop, then asks the
// workers to stop and waits until each has ended. The process may then free what they used.
void endProgram();

}  // namespace starsail
