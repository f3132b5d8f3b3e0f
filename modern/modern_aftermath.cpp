/*
 * Tells the user how a staged modern reinstall ended, then removes what staging left on the disks.
 * The hand-off record decides whether there is anything to tell and leads to the store partition,
 * where the agent's state file is turned into a notice. That file must be read before the removal,
 * because it is one of the files removed.
 */
#include "modern/modern_aftermath.h"

#include "handoff/boot_menu/stale_entry.h"
#include "handoff/record/handoff_state.h"
#include "modern/staging_notice.h"
#include "modern_plan/reinstall_plan.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/log.h"

namespace starsail {
namespace {

std::string outcomeText(const std::optional<std::string>& stateText, const std::string& logPath) {
  if (!stateText) return std::string(modern_notice::agentNeverStarted);
  const AgentProgress progress = parseProgress(*stateText);
  logLine("the agent's record: step " + std::string(stepName(progress.step)) + (progress.failed ? ", failed" : "") +
          (progress.rolledBack ? ", rolled back" : "") + (progress.reason.empty() ? "" : ": " + progress.reason));
  // Failure is tested before the step, so a record marked failed is not reported as done whatever
  // step it reached. The comparison with oldSystemKept relies on the order of the AgentStep
  // values.
  if (progress.failed)
    return modern_notice::agentFailed(progress.reason, progress.rolledBack, progress.step >= AgentStep::oldSystemKept,
                                      logPath);
  const char systemDrive = windowsDirectory().empty() ? 'C' : windowsDirectory()[0];
  if (progress.step == AgentStep::done) return modern_notice::agentDone(systemDrive, progress.oldSystemFolder);
  return modern_notice::agentStopped(stepName(progress.step), logPath);
}

void removeStagedFiles(const std::string& store) {
  const std::string folder = store + std::string(modernFolder) + "\\";
  for (std::string_view name : {bootImageName, bootSdiName, planFileName, agentStateName}) {
    const std::string path = folder + std::string(name);
    if (pathExists(path)) logLine((removeFile(path) ? "removed " : "could not remove ") + path);
  }
  // The markers lie in the partition roots, outside modernFolder. The first two characters of a
  // Windows directory such as C:\Windows give the root's drive, C:.
  const std::string systemRoot = windowsDirectory().substr(0, 2);
  for (const std::string& marker : {store + markerFileName(VolumeRole::store), systemRoot + markerFileName(VolumeRole::target)})
    if (pathExists(marker)) logLine((removeFile(marker) ? "removed " : "could not remove ") + marker);
}

}  // namespace

void reportModernOutcome() {
  auto state = loadHandOffState();
  if (!state || state->reason != "modern" || !state->restartRequested) return;
  LentLetter lent;
  const std::optional<std::string> store = findRecordedPartition(*state, lent);
  // Returning here leaves restartRequested set, so the next start looks for the partition again
  // and the outcome is still told once it is found.
  if (!store) {
    logLine("the store partition of the modern reinstall (" + state->bootPartition + ") cannot be found");
    return;
  }
  const std::string folder = *store + std::string(modernFolder) + "\\";
  const std::string logPath = folder + std::string(agentLogName);
  const std::string text = outcomeText(readWholeFile(folder + std::string(agentStateName)), logPath);
  logLine("modern reinstall outcome: " + text);
  kit::showNotice(text);
  removeStagedFiles(*store);
  // Told once; the entries stay the clean-up's until they are gone.
  state->restartRequested = false;
  saveHandOffState(*state);
}

}  // namespace starsail
