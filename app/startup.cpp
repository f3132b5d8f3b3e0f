#include "app/startup.h"

#include <cstdlib>

#include "state/app_state.h"
#include "app/backup_handlers.h"
#include "app/catalogue_handlers.h"
#include "app/check_handlers.h"
#include "app/download_handlers.h"
#include "app/main_window.h"
#include "app/main_window_dress.h"
#include "app/menus.h"
#include "app/navigation.h"
#include "app/program_end.h"
#include "app/tray_handlers.h"
#include "app/update_handlers.h"
#include "handoff/boot_menu/stale_entry.h"
#include "modern/modern_aftermath.h"
#include "platform/payload.h"
#include "platform/kit/ui_thread.h"
#include "platform/threads.h"

namespace starsail {

int startProgram() {
  bringUpProgram();
  kit::runMessageLoop(mainWindow().window);
  endProgram();
  return 0;
}

void bringUpProgram() {
  kit::initialise();
  buildGlobalObjects();
  std::atexit(exitCleanup);
  MainWindow& w = mainWindow();
  // Dressed before it is loaded: the window shows its pictures from its first frame.
  dressMainWindow();
  w.window.onCreated(onMainWindowCreated);
  w.window.load(false);
}

void onMainWindowCreated() {
  installNavigationHandlers();
  installBackupHandlers();
  installCatalogueHandlers();
  installCheckHandlers();
  installSideWindowHandlers();
  installDownloadHandlers();
  startThread(prepareMainWindow);
}

void prepareMainWindow() {
  MainWindow& w = mainWindow();
  const std::string question(payload("question.png"));
  for (kit::Control picture : {w.图片框EX8, w.图片框EX10, w.图片框EX9}) picture.setPicture(question);
  buildMenus();
  addTrayIcon();
  // Windows runs, so a recorded hand-off is over (its DOS side finished or failed, the agent
  // finished or failed, or the restart never came): the user hears how a modern reinstall
  // ended, and no entry of ours stays in the boot menu.
  reportModernOutcome();
  removeStaleBootEntry();
  checkForUpdate();
  checkMainWindowEnvironment();
}

}  // namespace starsail
