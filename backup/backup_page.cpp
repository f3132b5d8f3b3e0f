#include "backup/backup_page.h"

#include <atomic>
#include <cctype>

#include "backup/backup_partition.h"
#include "backup/backup_paths.h"
#include "backup/hanzi.h"
#include "backup/image_search.h"
#include "backup/partition_rows.h"
#include "handoff/restore_image.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/system.h"
#include "platform/threads.h"

namespace starsail {
namespace {

std::atomic<bool> searching{false};

// The page's own message: titled "温馨提示", one button "确认".
void tell(std::string_view text) {
  kit::MessageBoxRequest box;
  box.title = "温馨提示";
  box.text = std::string(text);
  box.buttons = {"确认"};
  kit::messageBox(box);
}

bool sameLetter(std::string_view a, std::string_view b) {
  return !a.empty() && !b.empty() &&
         std::toupper(static_cast<unsigned char>(a[0])) == std::toupper(static_cast<unsigned char>(b[0]));
}

void addColumnsAndChoices(BackupPage page) {
  const std::pair<int, const char*> partitionColumns[] = {{30, "盘符"}, {30, "分区"}, {55, "类型"}, {55, "卷标"},
                                                          {55, "容量"}, {55, "空闲"}, {30, "活动"}};
  for (auto [width, caption] : partitionColumns) page.partitionList.addColumn(width, caption);
  page.imageList.addColumn(90, "本地映像");
  page.imageList.addColumn(160, "路径");
  page.imageList.addColumn(50, "大小");
  page.compression.addItem("快速压缩");
  page.compression.addItem("最高压缩");
  page.compression.setValue(1);
  page.bootModule.addItem("模块一");
  page.bootModule.addItem("模块二");
  page.bootModule.setValue(1);
}

void addPartitionRow(BackupPage page, const PartitionRow& p) {
  const int row = page.partitionList.appendRow();
  const std::string cells[] = {p.letter, p.id, p.typeText, p.label, p.size, p.freeSpace, p.active ? "A" : ""};
  for (int column = 1; column <= 7; ++column) page.partitionList.setCell(row, column, cells[column - 1]);
}

}  // namespace

bool backupSearchRunning() { return searching; }

void addImageRow(BackupPage page, const std::string& path) {
  const ImageRow image = imageRowOf(path);
  const int row = page.imageList.appendRow();
  page.imageList.setCell(row, 1, image.title);
  page.imageList.setCell(row, 2, image.path);
  page.imageList.setCell(row, 3, image.size);
}

void loadBackupPage(BackupPage page, const std::string& diskProbeOutput) {
  if (searching.exchange(true)) return;  // a fill is under way already
  page.executeButton.setCaption("正在读取磁盘信息。。。");
  page.executeButton.setDisabled(true);
  addColumnsAndChoices(page);
  const std::string systemDrive = page.systemDrive.caption();
  std::vector<std::string> letters;
  for (const PartitionRow& p : partitionRows(diskProbeOutput)) {
    addPartitionRow(page, p);
    // Letters name the same drive in either case.
    if (p.letter.size() == 1 && sameLetter(p.letter, systemDrive)) page.partitionList.setValue(page.partitionList.rowCount());
    letters.push_back(p.letter);
  }
  page.executeButton.setCaption("正在搜索本地镜像文件。。。");
  // A disk search may take minutes on slow or network drives: it runs on its own thread, and
  // the kit carries each new row to the window as it is found.
  startThread([page, letters]() mutable {
    for (const std::string& letter : letters)
      if (letter.size() == 1)
        searchFiles(letter + ":\\", [&](const std::string& path) { addImageRow(page, path); }, "*.gho", true, 3, true);
    page.executeButton.setCaption("执行");
    page.executeButton.setDisabled(false);
    searching = false;
  });
}

void onExecuteClicked(BackupPage page) {
  const int row = page.partitionList.value();
  const std::string path = page.pathBox.caption();
  if (row < 1 || row > page.partitionList.rowCount()) return tell("未选择目录盘符！");
  if (path.empty()) return tell("未选择映像文件！");
  if (countHanzi(path).found) return tell("路径不得包含汉字！");
  page.executeButton.setDisabled(true);
  const std::string letter = page.partitionList.cell(row, 1);
  const int module = page.bootModule.value();
  if (page.restoreRadio.checked()) {
    if (pathExists(path)) {
      std::string boot = page.activePartition.caption(), system = page.systemDrive.caption(), target = letter,
                  image = path;
      restoreImage(boot, system, target, image, page.diskInterface.caption(), module);
    } else {
      tell("目标文件不存在，请重新选择映像文件！");
    }
  } else {
    backupPartition(page.activePartition.caption(), page.systemDrive.caption(), letter + ":", path,
                    page.diskInterface.caption(), page.compression.value() == 1 ? "1" : "9", module);
  }
  page.executeButton.setDisabled(false);
}

void onBackupChosen(BackupPage page, const std::string& imageStoreRoot) {
  page.compression.setDisabled(false);
  if (page.pathBox.caption().empty()) page.pathBox.setCaption(defaultBackupPath(imageStoreRoot, localTime()));
}

void onRestoreChosen(BackupPage page) { page.compression.setDisabled(true); }

void onImageRowChosen(BackupPage page) {
  const int row = page.imageList.value();
  if (row >= 1 && row <= page.imageList.rowCount()) page.pathBox.setCaption(page.imageList.cell(row, 2));
}

void chooseImageFile(BackupPage page) {
  const std::string path = page.backupRadio.checked() ? saveFileDialog("保存文件", "映像文件（*.gho）", "*.gho")
                                                      : openFileDialog("打开文件", "映像文件（*.gho）", "*.gho");
  if (path.empty()) return;
  if (countHanzi(path).found) {
    kit::MessageBoxRequest box;
    box.title = "温馨提示";
    box.text = "文件名或目录包含汉字！";
    kit::messageBox(box);
    return;
  }
  page.pathBox.setCaption(path);
}

}  // namespace starsail
