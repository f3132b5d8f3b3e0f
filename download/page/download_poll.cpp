/*
 * Follows the engine task, one timer tick at a time. Each tick reads the task's record into the
 * application state, puts its figures on the page and, once the task has ended, stops the timer
 * and reports the end. A full bar then leads to checkImage, at most once while the session counts
 * as handed over.
 */
#include "download/download_formats.h"
#include "download/engine_binding.h"
#include "download/page/download_page.h"
#include "download/page/download_session.h"
#include "download/task_state_text.h"
#include "platform/log.h"
#include "state/app_state.h"

namespace starsail {
namespace {

void showFigures(const TaskInfoRecord& info) {
  DownloadPage& page = downloadPage();
  // A paused or ended task does not move, whatever it last measured.
  const int stat = info.stat();
  const bool still = stat == TaskInfoRecord::stateCancelled || stat == TaskInfoRecord::statePaused ||
                     stat == TaskInfoRecord::stateComplete;
  const std::int32_t speed = still ? 0 : info.nSpeed();
  page.speed.setCaption(speedText(speed));
  // Gets the speed already set to 0 for a task that stands still, not the engine's last
  // measurement.
  page.remaining.setCaption(downloadSession().remaining.update(info.nTotalSize(), info.nTotalDownload(), speed));
  page.percent.setCaption(percentText(info.fPercent()));
  page.totalSize.setCaption(megabytesText(info.nTotalSize()));
  page.downloaded.setCaption(megabytesText(info.nTotalDownload()));
  page.bar.setValue(barPosition(info.fPercent()));
}

void reportEnd(const TaskInfoRecord& info) {
  DownloadSession& session = downloadSession();
  // onCancelDownloadClicked sets this flag too, so a cancel it has already dealt with is not
  // reported again here.
  if (session.endReported) return;
  session.endReported = true;
  if (info.stat() == TaskInfoRecord::stateComplete) {
    logLine("download finished: " + session.imagePath + " (" + std::to_string(info.nTotalSize()) + " bytes)");
  } else if (info.fail_code() != 0) {
    // A failed download ends in the same state as a cancelled one; only a fail code other than 0
    // tells them apart.
    const std::string reason = failReasonText(info.fail_code());
    reportDownloadProblem("下载失败", "镜像下载失败：" + reason + "。\r\n请检查网络和磁盘后重新下载。",
                          "download failed: " + session.imagePath + ", fail code " + std::to_string(info.fail_code()));
  } else {
    logLine("download cancelled: " + session.imagePath);
  }
}

}  // namespace

void pollDownload() {
  AppState& state = appState();
  DownloadPage& page = downloadPage();
  TaskInfoRecord& info = state.taskInfo;
  // A query that returns 0 leaves the page as it was, and the timer goes on to try again at the
  // next tick.
  if (xldl::queryTaskInfo(state.currentTaskId, info.data()) == 0) return;
  const int stat = info.stat();
  if (const auto text = taskStateText(stat, info.fail_code())) page.status.setCaption(*text);
  const bool ended = stat == TaskInfoRecord::stateComplete || stat == TaskInfoRecord::stateCancelled;
  // Stopped before the notice or the check below, so that no further tick is due for a task that
  // has ended.
  if (ended) page.timer.setValue(0);
  showFigures(info);
  if (ended) {
    showDownloadStopped();
    reportEnd(info);
  }

  // The bar was set by showFigures in this same tick, so this has to come after it. The flag
  // matters because the digest check moves the bar again and may bring it back to 100.
  if (page.bar.value() != 100 || downloadSession().handedOver) return;
  // Only a file the engine has finished and renamed is worth hashing; without a digest to
  // check, the full bar is enough.
  if (downloadSession().resolution.digest.kind == PublishedDigest::Kind::none || stat == TaskInfoRecord::stateComplete)
    checkImage(ImageOrigin::downloaded);
}

}  // namespace starsail
