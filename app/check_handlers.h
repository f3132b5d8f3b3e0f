// The check page of mainWindow: the environment check on its controls, and the re-check.
#pragma once

namespace starsail {

// Runs the environment check on mainWindow's check page (on the calling worker thread).
void checkMainWindowEnvironment();

// 重新检测: the check again, on a new thread.
void onRecheckClicked();

void installCheckHandlers();

}  // namespace starsail
