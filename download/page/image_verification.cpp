/*
 * Hashes the image on a worker thread and compares the result with the published SHA-256 on the UI
 * thread. A match hands the image over, an unreadable file is reported, and a mismatch offers to
 * download again through beginDownloadTask.
 */
#include "download/image_digest.h"
#include "download/page/download_page.h"
#include "download/page/download_session.h"
#include "platform/kit/message_box.h"
#include "platform/kit/ui_thread.h"
#include "platform/log.h"
#include "platform/threads.h"

namespace starsail {
namespace {

void applyVerification(int generation, const std::string& path, const std::string& expected,
                       const std::optional<std::string>& actual) {
  DownloadSession& session = downloadSession();
  // The path is compared as well as the generation, so a result counts only for the image the
  // session still points to.
  if (generation != session.generation || path != session.imagePath) return;
  DownloadPage& page = downloadPage();
  // An empty optional equals no string, so an unreadable file falls through to the failure branch.
  // The comparison is exact, letter case included.
  if (actual == expected) {
    page.status.setCaption("校验通过");
    logLine("sha256 of " + path + " matches " + expected);
    handOverImage();
    return;
  }
  page.status.setCaption("校验失败");
  if (!actual) {
    reportDownloadProblem("校验失败", "无法读取镜像文件进行校验，请检查文件后重试：\r\n" + path,
                          "sha256 check of " + path + " could not read the file");
    return;
  }
  logLine("sha256 of " + path + " is " + *actual + ", the server publishes " + expected);
  kit::MessageBoxRequest again;
  again.title = "温馨提示";
  again.text = "镜像文件校验失败，文件可能已损坏，不能用于安装系统。\r\n是否重新下载？";
  again.buttons = {"重新下载", "取消"};
  if (kit::messageBox(again) == 1) beginDownloadTask();
}

}  // namespace

void verifyThenHandOver() {
  DownloadSession& session = downloadSession();
  // Marked as handed over while the hash runs, so later ticks do not start a second check.
  session.handedOver = true;
  DownloadPage& page = downloadPage();
  page.status.setCaption("正在校验");
  page.bar.setValue(0);
  // The worker gets its own copies, because the session may move on to another start while the
  // hash runs.
  const int generation = session.generation;
  const std::string path = session.imagePath;
  const std::string expected = session.resolution.digest;
  logLine("sha256 check of " + path + " started");
  startThread([generation, path, expected] {
    int shown = 0;
    const std::optional<std::string> actual = fileSha256Hex(path, [&](std::uint64_t done, std::uint64_t total) {
      // 1 GB done of 4 GB gives 25; an empty file counts as 100 instead of dividing by zero.
      const int percent = total ? int(done * 100 / total) : 100;
      // Written only when the whole percentage changes, not at each progress call.
      if (percent != shown) downloadPage().bar.setValue(shown = percent);
    });
    kit::runOnUiThread([&] { applyVerification(generation, path, expected, actual); });
  });
}

}  // namespace starsail
