/*
 * Builds the notices that need values known at run time, such as a drive letter, two sizes, a
 * reason or a log path. The functions keep no state and return a finished string, with CR LF
 * between its lines.
 */
#include "modern/staging_notice.h"

#include <cstdio>

namespace starsail::modern_notice {

namespace {

std::string gigabytes(std::uint64_t bytes) {
  // Units are powers of 1024, so 1610612736 bytes read "1.5 GB". The largest 64-bit count gives
  // "17179869184.0 GB", 16 characters, so the buffer cannot cut it.
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / (1024.0 * 1024 * 1024));
  return text;
}

}  // namespace

std::string notEnoughRoom(char drive, std::uint64_t needBytes, std::uint64_t freeBytes) {
  const std::string d = std::string(1, drive) + ":";
  return d + "盘空间不足：安装需要 " + gigabytes(needBytes) + "，可用 " + gigabytes(freeBytes) + "，请清理" + d +
         "盘后重试！";
}

std::string confirmationText(std::string_view checks, char targetDrive, bool cleanInstallOffered,
                             std::string_view note) {
  const std::string d = std::string(1, targetDrive) + ":";
  std::string text = "确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？\r\n已检查：\r\n" + std::string(checks) +
                     "\r\n旧系统的文件将保留在 " + d + "\\Windows.old 中。";
  // The Windows.old sentence stays even when this warning is added, because the user has yet to
  // choose between the two.
  if (cleanInstallOffered) text += "\r\n选择“全新安装”将格式化" + d + "盘，盘上的所有文件都会被删除！";
  if (!note.empty()) text.append("\r\n").append(note);
  return text;
}

std::string agentDone(char targetDrive, std::string_view oldSystemFolder) {
  std::string text = "系统重装已完成。";
  // The folder brings its own leading backslash: 'D' and "\Windows.old" give "D:\Windows.old".
  if (!oldSystemFolder.empty())
    text += "旧系统的文件保存在 " + std::string(1, targetDrive) + ":" + std::string(oldSystemFolder) + " 中。";
  return text;
}

std::string agentFailed(std::string_view reason, bool rolledBack, bool oldSystemMoved, std::string_view logPath) {
  std::string text = "系统重装未能完成：" + std::string(reason) + "\r\n";
  // A system that was moved and not restored gets neither sentence, since neither would be true.
  if (rolledBack) text += "原来的系统已恢复。";
  else if (!oldSystemMoved) text += "电脑上的文件没有改动。";
  return text + "\r\n详细记录：" + std::string(logPath);
}

std::string agentStopped(std::string_view step, std::string_view logPath) {
  return "系统重装在恢复环境中中断（最后完成的步骤：" + std::string(step) + "），请重新安装。\r\n详细记录：" +
         std::string(logPath);
}

}  // namespace starsail::modern_notice
