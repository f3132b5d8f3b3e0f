/*
 * Takes the chosen system to a running engine task. startImageDownload asks the resolver on a
 * worker thread, and applyResolution takes the answer up on the UI thread, where it refuses the
 * image, checks a file already in the folder, or goes on to beginDownloadTask. session.generation
 * ties an answer to the start that asked for it, so a late one is dropped. The shared
 * state.selectedSystem changes meaning along the way: first the catalogue key, then the resolver's
 * response headers, then the image's address.
 */
#include "download/engine_binding.h"
#include "download/image_resolution.h"
#include "download/page/download_page.h"
#include "download/page/download_session.h"
#include "util/size_text.h"
#include "download/random_text.h"
#include "download/resolver_answer.h"
#include "envcheck/machine_routes.h"
#include "platform/disks.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/kit/ui_thread.h"
#include "platform/log.h"
#include "platform/threads.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace starsail {
namespace {

// The wizard's step markers follow its page (bound with the window's layout).
void showWizardStep(int step) { downloadPage().wizard.setValue(step); }

// A new start replaces the task the page follows; the old one stops and keeps its partial file
// for a later resume of the same image.
void stopFollowedTask() {
  // The timer goes to 0 even when no task is followed; beginDownloadTask sets it to 500 again.
  AppState& state = appState();
  downloadPage().timer.setValue(0);
  if (state.currentTaskId == 0) return;
  xldl::stopTask(state.currentTaskId);
  xldl::deleteTask(state.currentTaskId);
  logLine("download task " + std::to_string(state.currentTaskId) + " stopped for a new download");
  // Cleared last, since the calls and the log line above need the id. 0 stands for no task, so a
  // second call returns early.
  state.currentTaskId = 0;
}

}  // namespace

bool offerExistingImage() {
  kit::MessageBoxRequest offer;
  offer.title = "提示";
  offer.text = "您选择的系统已经下载完成，点击确定开始安装系统。";
  offer.buttons = {"开始安装", "取消安装"};
  return kit::messageBox(offer) == 1;
}

namespace {

// The engine keeps a download in progress as "<name>.part" beside the image; those bytes are
// already on the disk.
bool enoughSpaceFor(const std::string& folder, const std::string& imagePath) {
  const std::optional<std::uint64_t>& size = downloadSession().resolution.size;
  // An unknown size or an empty folder leaves nothing to compare, so the download may go on;
  // unknown free space passes below for the same reason.
  if (!size || folder.empty()) return true;
  const std::uint64_t partial = fileSize(imagePath + ".part").value_or(0);
  // With a 5 GB image and 2 GB in the .part file, 3 GB are needed. A .part larger than the image
  // gives 0, where the plain unsigned subtraction would wrap to a huge figure.
  const std::uint64_t needed = *size > partial ? *size - partial : 0;
  // Only the folder's first character is used: for D:\images the drive asked about is D.
  const std::optional<std::uint64_t> free = freeSpaceBytes(folder[0]);
  if (!free || *free >= needed) return true;
  reportDownloadProblem("停止",
                        "下载目录所在分区的剩余空间不足：需要 " + sizeText(needed) + "，可用 " + sizeText(*free) +
                            "。\r\n请点击下载路径选择其他分区后重试！",
                        "download refused: " + std::to_string(needed) + " bytes needed in " + folder + ", " +
                            std::to_string(*free) + " free");
  return false;
}

// A task is created only after the earlier outcomes are ruled out in turn: no link, an image this
// machine cannot install, an unreadable digest, a file already there.
void applyResolution(int generation, ImageResolution resolution) {
  DownloadSession& session = downloadSession();
  if (generation != session.generation) return;  // a later start or a cancel took over
  AppState& state = appState();
  DownloadPage& page = downloadPage();
  // Copied before the move below gives the parameter's contents away; from there on the code reads
  // the session's copy.
  state.selectedSystem = resolution.responseHeaders;
  session.resolution = std::move(resolution);
  const ImageResolution& image = session.resolution;
  if (image.location.empty()) {
    reportDownloadProblem("获取链接失败", resolveFailedText,
                          "download link not resolved (" + std::string(httpFailureName(image.resolverFailure)) +
                              "); the resolver answered: " + state.selectedSystem);
    return;
  }
  page.imageName.setCaption(image.fileName);
  if (const std::string refusal = routeRefusalFor(image.fileName); !refusal.empty()) {
    reportDownloadProblem("无法安装", "本机无法安装此镜像：" + refusal,
                          "download refused: " + image.fileName + ": " + refusal);
    return;
  }
  session.imagePath = imagePathOf(page.folder.caption(), image.fileName);
  session.handedOver = false;
  // A digest that cannot be read would refuse the image after the whole download: say it now.
  if (image.digest.kind == PublishedDigest::Kind::unreadable) {
    refuseImage(unreadableDigestRefusal(image.digest));
    return;
  }
  // Only a regular file is an image: a folder or a device of that name is not.
  if (fileSize(session.imagePath)) {
    checkImage(ImageOrigin::alreadyThere);
    return;
  }
  beginDownloadTask();
}

}  // namespace

void startImageDownload() {
  AppState& state = appState();
  DownloadPage& page = downloadPage();
  DownloadSession& session = downloadSession();
  if (state.selectedSystem.empty()) {
    kit::countdownBox("提示:", "未选择要安装的操作系统，正在返回到操作系统选择界面...", {"确定"}, 6000);
    showWizardStep(2);
    return;
  }
  showWizardStep(3);
  // Raised before the checks that follow, so an answer still on its way for an earlier start no
  // longer matches, even if this start ends for want of a folder.
  ++session.generation;
  // Kept here because applyResolution overwrites selectedSystem with the response headers.
  session.catalogueKey = state.selectedSystem;
  stopFollowedTask();
  resetDownloadFigures();
  enableDownloadButtons(false, true);
  if (page.folder.caption().empty()) {
    reportDownloadProblem("停止", "没有找到可以存放镜像的分区，请点击下载路径选择一个文件夹后重试！",
                          "download refused: no download folder");
    return;
  }
  page.status.setCaption("正在获取链接...");
  const std::string url = resolverUrl(settings().resolverBaseUrl, state.selectedSystem, randomLetters(3));
  const int generation = session.generation;
  startThread([url, generation] {
    ImageResolution resolution = resolveImage(url);
    // The lambda holds resolution by reference, so it has to run before this thread function
    // returns.
    kit::runOnUiThread([&] { applyResolution(generation, std::move(resolution)); });
  });
}

// Needs session.resolution and session.imagePath already set: applyResolution fills them for a
// first download, and applyVerification comes back here to repeat it with the same values.
void beginDownloadTask() {
  AppState& state = appState();
  DownloadPage& page = downloadPage();
  DownloadSession& session = downloadSession();
  const std::string folder = page.folder.caption();
  // The empty file name makes imagePathOf end the path in a backslash: D:\images becomes
  // D:\images\.
  if (!folderExists(folder)) createFolderPath(imagePathOf(folder, ""));
  if (!enoughSpaceFor(folder, session.imagePath)) return;

  const ImageResolution& image = session.resolution;
  state.selectedSystem = image.location;
  // Referer and cookies stay empty; the flags are, in order, IsOnlyOriginal off, DisableAutoRename
  // on and IsResume on.
  state.taskParam.build(image.location, {}, {}, image.fileName, pathForLibraries(folder), false, true, true);
  // Laid out anew, so no figure of an earlier task remains in the record.
  state.taskInfo.build();
  state.currentTaskId = xldl::createTask(state.taskParam.data());
  if (state.currentTaskId == 0) {
    reportDownloadProblem("下载失败", "下载任务创建失败，请重新检测环境后重试！",
                          "download task not created for " + image.location);
    return;
  }
  xldl::startTask(state.currentTaskId);
  // A repeat after a failed check arrives with this still true from verifyThenHandOver.
  session.handedOver = false;
  session.endReported = false;
  resetDownloadFigures();
  page.imageName.setCaption(image.fileName);
  enableDownloadButtons(true, true);
  page.status.setCaption("发送请求");
  page.timer.setValue(500);
  logLine("download started: " + image.location + " -> " + session.imagePath +
          (image.size ? " (" + std::to_string(*image.size) + " bytes)" : "") +
          (image.digest.kind == PublishedDigest::Kind::digest ? " sha256 " + image.digest.digest
                                                               : " without a published digest"));
}

}  // namespace starsail
