/*
 * Hands the download page's controls to the download routines and connects its buttons, folder
 * link and timer to them. Binding comes first, so the page is known before an event can reach
 * those routines. After that the staging of checked images is set up, and its hashing progress
 * borrows the labels and bar of the download.
 */
#include "app/download_handlers.h"

#include "app/main_window.h"
#include "download/download_formats.h"
#include "download/engine_fetch.h"
#include "download/page/download_page.h"
#include "modern/modern_staging.h"
#include "modern/pe_image.h"
#include "platform/kit/events.h"

namespace starsail {

void installDownloadHandlers() {
  MainWindow& w = mainWindow();
  // Fields named this way must stand in the order DownloadPage declares them. The last three
  // labels belong to the environment check's page and carry its findings over to the download.
  bindDownloadPage(DownloadPage{
      .wizard = w.选择夹EX_一键重装,
      .imageName = w.标签EX_系统名称,
      .folder = w.标签EX_下载路径,
      .status = w.标签EX_状态,
      .speed = w.标签EX_速度,
      .percent = w.标签EX_下载进度,
      .totalSize = w.标签EX_文件大小,
      .downloaded = w.标签EX_已下载,
      .bar = w.进度条EX_下载进度,
      .pauseButton = w.按钮EX_暂停下载,
      .cancelButton = w.按钮EX_取消下载,
      .remaining = w.标签EX_剩余时间,
      .timer = w.时钟1,
      .activePartition = w.标签EX_活动分区,
      .systemDrive = w.标签EX_系统盘,
      .diskInterface = w.标签EX_硬盘接口类型,
  });
  w.按钮EX_暂停下载.on(kit::event::click, [](int, int) { onPauseResumeClicked(); });
  w.按钮EX_取消下载.on(kit::event::click, [](int, int) { onCancelDownloadClicked(); });
  w.标签EX_下载路径.on(kit::event::labelClick, [](int, int) { onDownloadFolderClicked(); });
  // The download has no event of its own here; the page is brought up to date at each tick of the
  // timer.
  w.时钟1.on(kit::event::timerTick, [](int, int) { pollDownload(); });
  // A checked WIM or ESD image is staged for the modern reinstall; hashing an unchecked one
  // shows on the page's bar.
  installModernStaging();
  setPeImageDownload(fetchThroughEngine);
  // Capturing w by reference is sound although this function returns, because mainWindow() is a
  // static object that lives until the program ends.
  setStagingProgress([&w](int percent) {
    w.标签EX_状态.setCaption("正在计算校验值");
    // percentText takes a fraction and the bar a whole number: 45 becomes 0.45 here and stays 45
    // below. The cast comes before the division, as 45 / 100 in whole numbers would be 0.
    w.标签EX_下载进度.setCaption(percentText(float(percent) / 100));
    w.进度条EX_下载进度.setValue(percent);
  });
}

}  // namespace starsail
