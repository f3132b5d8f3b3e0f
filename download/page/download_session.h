// What the download page remembers about the download it follows. Touched on the
// user-interface thread only; workers hand their results back there.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "download/image_resolution.h"
#include "download/remaining_time.h"

namespace starsail {

struct DownloadSession {
  int generation = 0;          // every start and cancel moves it on: older worker results are dropped
  std::string catalogueKey;    // the system the user chose, for asking the server again
  ImageResolution resolution;  // what the last start learnt from the network
  std::string imagePath;       // where the followed task writes the image
  bool handedOver = false;     // checked, refused or handed to the reinstall: once per download
  bool endReported = false;    // the end of the task (done, failed, cancelled) is reported once
  RemainingTime remaining;     // the time left, once the speed is steady
};

DownloadSession& downloadSession();

// Where the image to check comes from.
enum class ImageOrigin {
  downloaded,    // the engine has just finished it
  alreadyThere,  // it was in the download folder before the start
};

// What may be done about a refused image: fetch the file again, or ask the server again (its
// digest could not be read, so a new download alone would not help).
enum class ImageRetry { downloadAgain, askServerAgain };

struct ImageRefusal {
  std::string status;   // on the page
  std::string reason;   // to the user, before the offer to download again
  std::string logText;
  ImageRetry retry = ImageRetry::downloadAgain;
};

// Every figure of the page back to nothing (name, sizes, percentage, speed, time left, bar),
// the status left to the caller: a new start never shows an old download's figures.
void resetDownloadFigures();
// The buttons enabled only when they can act: pause and resume while a task runs, cancel while
// a start or a task runs.
void enableDownloadButtons(bool taskRuns, bool cancellable);
// Nothing moves any more: the speed reads 0, no time is left to tell, no button can act.
void showDownloadStopped();
// Shows the notice, puts `status` on the page and writes `logText` to the log.
void reportDownloadProblem(std::string_view status, std::string_view notice, std::string_view logText);
// The checked image to the reinstall; `note` is added to its confirmation. Marks the download
// as handed over. While another hand-off (a backup, a restore) asks or stages, the image is not
// handed over at all.
void handOverImage(std::string_view note = {});
// The one path to the reinstall: the size of a file that was already there, the published
// digest (hashed off the user-interface thread), then the offer of a file already there or the
// hand-over. A file that fails is refused; one without a published digest goes on unchecked
// and says so.
void checkImage(ImageOrigin origin);
// The one path away from it: the page says why, the log has it, and the user may download again.
void refuseImage(const ImageRefusal& refusal);
ImageRefusal unreadableDigestRefusal(const PublishedDigest& digest);
// Asks whether to install the image found in the folder; true for "开始安装".
bool offerExistingImage();
// Creates and starts the engine task for the resolved image (after the folder and space checks).
void beginDownloadTask();

}  // namespace starsail
