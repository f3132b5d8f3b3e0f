#include "backup/backup_page.h"

#include <atomic>
#include <cctype>
#include <utility>

#include "backup/backup_partition.h"
#include "backup/backup_paths.h"
#include "backup/hanzi.h"
#include "backup/image_search.h"
#include "backup/partition_rows.h"
#include "handoff/restore_image.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/threads.h"

namespace starsail {
namespace {

std::atomic<bool> searching{false};

// The existing file the save dialog named after its own overwrite prompt: the next execute
// does not ask about it a second time.
std::string& agreedInTheDialog() {
  static std::string path;
  return path;
}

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

// Ghost replaces the file a backup names; when the new dump then fails, the old image is lost
// with it. True when the file does not exist or the user agrees to replace it.
bool mayReplace(const std::string& path) {
  const bool agreed = std::exchange(agreedInTheDialog(), {}) == path;
  if (!pathExists(path) || agreed) return true;
  kit::MessageBoxRequest box;
  box.title = "温馨提示";
  box.text = "映像文件已存在：\r\n" + path + "\r\n备份将替换这个文件，备份失败时原有的映像也会丢失。是否替换？";
  box.buttons = {"替换", "取消"};
  if (kit::messageBox(box) != 1) {
    logLine("backup into \"" + path + "\" not started: the file exists and the user keeps it");
    return false;
  }
  logLine("backup into \"" + path + "\": the user agreed to replace the existing file");
  return true;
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
  // the kit carries each new row to the window as it is found. The program's end stops it at
  // the next folder.
  startThread([page, letters]() mutable {
    for (const std::string& letter : letters)
      if (letter.size() == 1)
        searchFiles(letter + ":\\", [&](const std::string& path) { addImageRow(page, path); }, "*.gho", true, 3, true,
                    [] { return !workersToStop(); });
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
  const bool restore = page.restoreRadio.checked();
  if (!restore && !mayReplace(path)) return;
  page.executeButton.setDisabled(true);
  const std::string letter = page.partitionList.cell(row, 1);
  const int module = page.bootModule.value();
  if (restore) {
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
  const bool save = page.backupRadio.checked();
  const std::string path = save ? saveFileDialog("保存文件", "映像文件（*.gho）", "*.gho")
                                : openFileDialog("打开文件", "映像文件（*.gho）", "*.gho");
  if (path.empty()) return;
  if (countHanzi(path).found) {
    kit::MessageBoxRequest box;
    box.title = "温馨提示";
    box.text = "文件名或目录包含汉字！";
    kit::messageBox(box);
    return;
  }
  // The save dialog names a file that exists only after its own overwrite prompt.
  if (save && pathExists(path)) agreedInTheDialog() = path;
  page.pathBox.setCaption(path);
}

}  // namespace starsail
