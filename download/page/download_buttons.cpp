/*
 * Carries out the clicks on the page's buttons: stopping and restarting the engine task, ending it
 * for good, and choosing the download folder.
 */
#include "download/engine_binding.h"
#include "download/page/download_page.h"
#include "download/page/download_session.h"
#include "platform/log.h"
#include "platform/shell.h"
#include "state/app_state.h"

namespace starsail {

void onPauseResumeClicked() {
  DownloadPage& page = downloadPage();
  const int task = appState().currentTaskId;
  // The button's caption is the only record of paused or running consulted here, so it must change
  // together with the task.
  if (page.pauseButton.caption() == "暂停") {
    page.pauseButton.setCaption("继续");
    xldl::stopTask(task);
  } else {
    page.pauseButton.setCaption("暂停");
    xldl::startTask(task);
  }
}

void onCancelDownloadClicked() {
  DownloadPage& page = downloadPage();
  DownloadSession& session = downloadSession();
  AppState& state = appState();
  ++session.generation;  // a resolver answer still on its way is dropped
  xldl::stopTask(state.currentTaskId);
  xldl::deleteTask(state.currentTaskId);
  page.timer.setValue(0);
  showDownloadStopped();
  page.status.setCaption("已取消");
  if (!session.endReported && state.currentTaskId != 0) logLine("download cancelled by the user: " + session.imagePath);
  // Keeps a later reportEnd from reporting this end a second time.
  session.endReported = true;
}

void onDownloadFolderClicked() {
  const std::string folder = chooseFolder("镜像文件存放目录");
  if (!folder.empty()) downloadPage().folder.setCaption(folder);
}

}  // namespace starsail
