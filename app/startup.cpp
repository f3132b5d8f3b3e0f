#include "app/startup.h"

#include <cstdlib>

#include "state/app_state.h"
#include "app/download_handlers.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/navigation.h"
#include "handoff/boot_menu/stale_entry.h"
#include "platform/payload.h"
#include "platform/kit/ui_thread.h"
#include "platform/threads.h"

namespace starsail {

int startProgram() {
  kit::initialise();
  buildGlobalObjects();
  std::atexit(exitCleanup);
  MainWindow& w = mainWindow();
  w.window.onCreated(onMainWindowCreated);
  w.window.load(false);
  kit::runMessageLoop(w.window);
  return 0;
}

void onMainWindowCreated() {
  installNavigationHandlers();
  installDownloadHandlers();
  startThread(prepareMainWindow);
}

void prepareMainWindow() {
  MainWindow& w = mainWindow();
  const std::string question(payload("question.png"));
  for (kit::Control picture : {w.图片框EX8, w.图片框EX10, w.图片框EX9}) picture.setPicture(question);
  buildMenus();
  // A hand-off whose loader is gone (the DOS side finished, or someone deleted it) must not
  // leave the boot menu defaulting to a missing entry.
  removeStaleBootEntry();
}

}  // namespace starsail
