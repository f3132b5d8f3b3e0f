#include "app/program_end.h"

#include "app/main_window.h"
#include "app/side_windows.h"
#include "platform/kit/ui_thread.h"
#include "platform/log.h"
#include "platform/threads.h"

namespace starsail {

void closeMainWindow() {
  kit::endInteraction();
  // The side windows go first: a modal loop of theirs that the exit was chosen from ends with them.
  updateWindow().window.destroy();
  aboutWindow().window.destroy();
  mainWindow().window.destroy();
}

void endProgram() {
  closeMainWindow();
  stopAndJoinWorkers();
  logLine("program ended");
}

}  // namespace starsail
