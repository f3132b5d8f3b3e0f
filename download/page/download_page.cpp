/*
 * Keeps the page's controls, the download session and the hand-over routine as single shared
 * objects, and holds the display steps that the buttons, the poll and the image check have in
 * common. A finished image leaves through handOverImage, which picks the modern route or the
 * replaceable routine by the kind of image. The controls have to be bound before the other
 * functions can act on the real page.
 */
#include "download/page/download_page.h"

#include "download/download_formats.h"
#include "download/page/download_session.h"
#include "download/image_kind.h"
#include "handoff/one_at_a_time.h"
#include "handoff/restore_image.h"
#include "modern/modern_handover.h"
#include "platform/kit/message_box.h"
#include "platform/log.h"

namespace starsail {
namespace {

DownloadPage& boundPage() {
  static DownloadPage page;
  return page;
}

// Starts out as a call to restoreImage and stays so until setImageHandOver replaces it. Images of
// the modern kind never pass through it.
ImageHandOver& handOverRoutine() {
  static ImageHandOver routine = [](std::string& bootPartition, std::string& systemDrive, std::string& targetDrive,
                                    std::string& imagePath, std::string_view diskInterface, int bootModule,
                                    std::string_view note) {
    restoreImage(bootPartition, systemDrive, targetDrive, imagePath, diskInterface, bootModule, note);
  };
  return routine;
}

}  // namespace

void bindDownloadPage(const DownloadPage& page) { boundPage() = page; }
DownloadPage& downloadPage() { return boundPage(); }
// The routine is called without a check, so an empty function here would throw at the hand-over.
void setImageHandOver(ImageHandOver handOver) { handOverRoutine() = std::move(handOver); }

DownloadSession& downloadSession() {
  static DownloadSession session;
  return session;
}

void resetDownloadFigures() {
  DownloadPage& page = downloadPage();
  page.imageName.setCaption("");
  page.speed.setCaption(speedText(0));
  page.percent.setCaption(percentText(0));
  page.totalSize.setCaption(megabytesText(0));
  page.downloaded.setCaption(megabytesText(0));
  page.remaining.setCaption("");
  page.bar.setValue(0);
  // onPauseResumeClicked decides by this caption: a leftover "继续" would make the first click start
  // the task instead of stopping it.
  page.pauseButton.setCaption("暂停");
  downloadSession().remaining.reset();
}

void enableDownloadButtons(bool taskRuns, bool cancellable) {
  DownloadPage& page = downloadPage();
  page.pauseButton.setDisabled(!taskRuns);
  page.cancelButton.setDisabled(!cancellable);
}

// Percentage, sizes and bar keep their last values; pollDownload still reads the bar after this
// call.
void showDownloadStopped() {
  DownloadPage& page = downloadPage();
  page.speed.setCaption(speedText(0));
  page.remaining.setCaption("");
  downloadSession().remaining.reset();
  enableDownloadButtons(false, false);
}

void reportDownloadProblem(std::string_view status, std::string_view notice, std::string_view logText) {
  showDownloadStopped();
  downloadPage().status.setCaption(status);
  logLine(logText);
  kit::showNotice(notice);
}

void handOverImage(std::string_view note) {
  DownloadSession& session = downloadSession();
  // Set before the check for another hand-off, so that an image left alone also counts as dealt
  // with and later ticks do not check it again.
  session.handedOver = true;
  // The timer and the digest check go on during another hand-off's boxes: a download that
  // completes under a backup's countdown is left as it is, not put to a second hand-off. The
  // user installs it later by choosing the system again, which offers the finished image.
  if (handOffInProgress()) {
    logLine("download of \"" + session.imagePath + "\" complete while \"" + handOffHolder() +
            "\" is in progress: not handed to the reinstall");
    return;
  }
  DownloadPage& page = downloadPage();
  // The routine takes these by mutable reference; with local copies, its changes reach neither the
  // captions nor the session's path.
  std::string bootPartition = page.activePartition.caption();
  std::string systemDrive = page.systemDrive.caption();
  std::string targetDrive = systemDrive;
  std::string imagePath = session.imagePath;
  if (imageKindOf(imagePath) == ImageKind::modern) {
    logLine("download of \"" + imagePath + "\" handed to the modern route" + (note.empty() ? "" : ", unchecked"));
    // A checked image's digest is the one the agent verifies it by; an unchecked one is hashed.
    const PublishedDigest& digest = session.resolution.digest;
    // An empty system drive caption gives 'C', and "D:" gives 'D'. The digest is passed on only
    // for an image without a note, otherwise an empty string goes in its place.
    handOverModernImage(imagePath, systemDrive.empty() ? 'C' : systemDrive[0], bootPartition,
                        note.empty() && digest.kind == PublishedDigest::Kind::digest ? digest.digest : std::string(),
                        note);
    return;
  }
  logLine("download of \"" + imagePath + "\" handed to the reinstall" + (note.empty() ? "" : ", unchecked"));
  handOverRoutine()(bootPartition, systemDrive, targetDrive, imagePath, page.diskInterface.caption(), 1, note);
}

}  // namespace starsail
