/*
 * Runs Ghost inside the running Windows, split into a check that changes nothing and the restore
 * itself. Both look for ghost32.exe in the Windows folder first, so a copy already there is used
 * as it stands and the payload matters only when it is absent.
 */
#include "handoff/live_restore.h"

#include "handoff/files/batch_text.h"
#include "handoff/notice.h"
#include "handoff/preflight/payload_gate.h"
#include "handoff/paths.h"
#include "handoff/stage_handoff.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/process.h"

namespace starsail {
namespace {

std::string ghostPath() { return windowsFolder() + "ghost32.exe"; }

}  // namespace

StepResult checkLiveRestore() {
  if (pathExists(ghostPath())) return StepResult::done();
  const auto refusal = payloadRefusal({"ghost32.exe"});
  return refusal ? StepResult::refused(*refusal, "ghost32.exe") : StepResult::done();
}

StepResult restoreLive(const std::string& imagePath, const std::string& targetRef) {
  if (!pathExists(ghostPath()) && !writePayloadVerified("ghost32.exe", ghostPath()))
    return StepResult::refused(notice::writeFailed, "cannot write " + ghostPath());
  const auto exitCode = runProgramWaiting(liveRestoreCommand(imagePath, targetRef), false);
  if (!exitCode) return StepResult::refused(notice::ghostNotStarted);
  // No exit code means Ghost never started; a nonzero one stops here too, ahead of the success
  // notice and the restart.
  if (*exitCode != 0)
    return StepResult::refused(notice::ghostFailed, "ghost32.exe ended with exit code " + std::to_string(*exitCode));
  kit::showNotice(notice::liveRestoreDone);
  recordAndRestart("restore");
  return StepResult::done();
}

}  // namespace starsail
