// The backup and restore page: the partition list, the local images, the two choices, and the
// handlers of its controls. The main window hands over its controls; nothing here knows the
// window itself.
#pragma once
#include <string>

#include "platform/kit/control.h"

namespace starsail {

struct BackupPage {
  kit::Control partitionList;   // 超级列表框EX_磁盘分区列表
  kit::Control imageList;       // 超级列表框EX_映像搜索列表
  kit::Control compression;     // 组合框EX_备份压缩比
  kit::Control bootModule;      // 组合框EX_引导模块
  kit::Control executeButton;   // 按钮EX_执行备份还原
  kit::Control backupRadio;     // 单选框EX_备份
  kit::Control restoreRadio;    // 单选框EX_还原
  kit::Control pathBox;         // 编辑框EX_备份还原映像路径
  kit::Control activePartition; // 标签EX_活动分区
  kit::Control systemDrive;     // 标签EX_系统盘
  kit::Control diskInterface;   // 标签EX_硬盘接口类型
};

// Fills the page the first time it is opened: columns, combo items, one row per partition of
// the probe output (the system drive's row current), then the search for *.gho on every listed
// drive on a worker thread, rows appearing as images are found; the execute button reports the
// progress and is enabled when the search has ended. Returns at once after the partition rows.
void loadBackupPage(BackupPage page, const std::string& diskProbeOutput);

// True while the search of loadBackupPage runs.
bool backupSearchRunning();

// Appends one row to the image list for an image path.
void addImageRow(BackupPage page, const std::string& path);

void onExecuteClicked(BackupPage page);
void onBackupChosen(BackupPage page, const std::string& imageStoreRoot);
void onRestoreChosen(BackupPage page);
void onImageRowChosen(BackupPage page);
void chooseImageFile(BackupPage page);

}  // namespace starsail
