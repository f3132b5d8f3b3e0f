// The handlers of the backup and restore page of mainWindow.
#pragma once
#include "backup/backup_page.h"

namespace starsail {

// The page's controls of mainWindow.
BackupPage backupPage();
void installBackupHandlers();
// Opening the page fills it once: when the check has finished and the partition list is empty.
void onBackupPageOpened();

}  // namespace starsail
