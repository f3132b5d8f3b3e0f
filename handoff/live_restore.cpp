#include "handoff/live_restore.h"

#include "handoff/batch_text.h"
#include "handoff/notice.h"
#include "handoff/payload_gate.h"
#include "handoff/paths.h"
#include "handoff/stage_handoff.h"
#include "platform/files.h"
#include "platform/process.h"

namespace starsail {
namespace {

std::string ghostPath() { return windowsFolder() + "ghost32.exe"; }

}  // namespace

std::optional<std::string_view> liveRestoreRefusal() {
  if (pathExists(ghostPath())) return std::nullopt;
  return payloadRefusal({"ghost32.exe"});
}

void restoreLive(const std::string& imagePath, const std::string& targetRef) {
  if (!pathExists(ghostPath()) && !writePayloadVerified("ghost32.exe", ghostPath())) {
    showNotice(notice::writeFailed);
    return;
  }
  if (!runProgram(liveRestoreCommand(imagePath, targetRef), false, true)) {
    showNotice(notice::ghostNotStarted);
    return;
  }
  showNotice(notice::liveRestoreDone);
  recordAndRestart("restore");
}

}  // namespace starsail
