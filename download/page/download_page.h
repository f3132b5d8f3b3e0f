// The page "文件下载" of the reinstall wizard: the download of the chosen image, from the
// resolver's answer to the hand-over to the reinstall. The application binds the page's
// controls once, wires their events to the routines below, and the catalogue's system items
// call startImageDownload.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/kit/control.h"

namespace starsail {

struct DownloadPage {
  kit::Control wizard;           // 选择夹EX_一键重装, its step markers bound to it
  kit::Control imageName;        // 标签EX_系统名称
  kit::Control folder;           // 标签EX_下载路径
  kit::Control status;           // 标签EX_状态
  kit::Control speed;            // 标签EX_速度
  kit::Control percent;          // 标签EX_下载进度
  kit::Control totalSize;        // 标签EX_文件大小
  kit::Control downloaded;       // 标签EX_已下载
  kit::Control bar;              // 进度条EX_下载进度
  kit::Control pauseButton;      // 按钮EX_暂停下载
  kit::Control cancelButton;     // 按钮EX_取消下载
  kit::Control remaining;        // 标签EX_剩余时间
  kit::Control timer;            // 时钟1
  kit::Control activePartition;  // 标签EX_活动分区
  kit::Control systemDrive;      // 标签EX_系统盘
  kit::Control diskInterface;    // 标签EX_硬盘接口类型
};

void bindDownloadPage(const DownloadPage& page);
DownloadPage& downloadPage();

// The download start: resolves the key in selectedSystem off the user-interface thread, then
// offers an image that is already there or creates the engine task and starts 时钟1.
void startImageDownload();
// 时钟1's tick: the task's state and figures onto the page; the hand-over once it is complete.
void pollDownload();
void onPauseResumeClicked();
void onCancelDownloadClicked();
void onDownloadFolderClicked();

// What a finished download is handed to: restoreImage with the active partition, the system
// drive, the target drive (the system drive again), the image path, the disk interface, the
// boot module 1 and a note for the confirmation (an image that could not be checked says so).
// Replaceable for tests of the page alone.
using ImageHandOver = std::function<void(std::string& bootPartition, std::string& systemDrive,
                                         std::string& targetDrive, std::string& imagePath,
                                         std::string_view diskInterface, int bootModule, std::string_view note)>;
void setImageHandOver(ImageHandOver handOver);

}  // namespace starsail
