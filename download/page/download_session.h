// What the download page remembers about the download it follows. Touched on the
// user-interface thread only; workers hand their results back there.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "download/image_resolution.h"

namespace starsail {

struct DownloadSession {
  int generation = 0;          // every start and cancel moves it on: older worker results are dropped
  ImageResolution resolution;  // what the last start learnt from the network
  std::string imagePath;       // where the followed task writes the image
  bool handedOver = false;     // checked or handed to the reinstall: at most once per download
  bool endReported = false;    // the end of the task (done, failed, cancelled) is reported once
};

DownloadSession& downloadSession();

// The page's controls in their idle look, the status left to the caller.
void resetDownloadFigures();
// Shows the notice, puts `status` on the page and writes `logText` to the log.
void reportDownloadProblem(std::string_view status, std::string_view notice, std::string_view logText);
// The finished image to the reinstall; marks the download as handed over. While another
// hand-off (a backup, a restore) asks or stages, the image is not handed over at all.
void handOverImage();
// Hashes the image off the user-interface thread and hands it over when it matches the
// published digest; a mismatch deletes nothing and offers to download again.
void verifyThenHandOver();
// Creates and starts the engine task for the resolved image (after the folder and space checks).
void beginDownloadTask();

}  // namespace starsail
