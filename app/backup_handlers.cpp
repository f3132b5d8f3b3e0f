/*
 * Links the controls of the backup and restore page to the routines that do the work. Each event
 * gathers the page's controls afresh from mainWindow and hands them over as one BackupPage, so no
 * page object has to be kept alive between clicks. Values found by the environment check are read
 * from appState when the event comes, not when the handlers are installed.
 */
#include "app/backup_handlers.h"

#include "app/main_window.h"
#include "platform/kit/events.h"
#include "state/app_state.h"

namespace starsail {

// The values are matched by position, so their order must follow BackupPage's fields. Two swapped
// controls would still compile, as they share one type.
BackupPage backupPage() {
  MainWindow& w = mainWindow();
  return {w.超级列表框EX_磁盘分区列表, w.超级列表框EX_映像搜索列表, w.组合框EX_备份压缩比, w.组合框EX_引导模块,
          w.按钮EX_执行备份还原,       w.单选框EX_备份,             w.单选框EX_还原,       w.编辑框EX_备份还原映像路径,
          w.标签EX_活动分区,           w.标签EX_系统盘,             w.标签EX_硬盘接口类型};
}

void installBackupHandlers() {
  MainWindow& w = mainWindow();
  w.按钮EX_执行备份还原.on(kit::event::click, [](int, int) { onExecuteClicked(backupPage()); });
  // The image folder is read inside the handler because it may not be known yet when handlers are
  // installed.
  w.单选框EX_备份.on(kit::event::click, [](int, int) { onBackupChosen(backupPage(), appState().imageStoreRoot); });
  w.单选框EX_还原.on(kit::event::click, [](int, int) { onRestoreChosen(backupPage()); });
  w.超级列表框EX_映像搜索列表.on(kit::event::rowActivated, [](int, int) { onImageRowChosen(backupPage()); });
  w.按钮EX_选择映像.on(kit::event::click, [](int, int) { chooseImageFile(backupPage()); });
}

void onBackupPageOpened() {
  // An empty list serves as the mark for "not loaded yet": a page with rows is left as it is, and
  // one whose load brought none is tried again at the next opening.
  if (mainWindow().超级列表框EX_磁盘分区列表.rowCount() == 0) loadBackupPage(backupPage(), appState().diskProbeOutput);
}

}  // namespace starsail
