/*
 * Turns a checked hand-over into a staged restart. Everything needed is first gathered into a
 * StagingPlan, the user is asked, and the image's digest is settled; only then does a fixed list
 * of steps prepare the machine. The steps share one TakeBack that collects how to undo them,
 * unwound when a step fails and given up when all succeed. Their order matters, since later steps
 * use what earlier ones put into the plan or the ramdisk entry.
 */
#include "modern/modern_staging.h"

#include <cctype>

#include "download/image_digest.h"
#include "handoff/one_at_a_time.h"
#include "handoff/paths.h"
#include "handoff/preflight/boot_target.h"
#include "handoff/reinstall_confirmation.h"
#include "handoff/stage_handoff.h"
#include "modern/agent_payload.h"
#include "modern/edition_choice.h"
#include "modern/recovery_source.h"
#include "modern/staging_room.h"
#include "modern/staging_steps.h"
#include "modern/staging_notice.h"
#include "modern/staging_token.h"
#include "platform/files.h"
#include "platform/log.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace starsail {
namespace {

// Empty until setStagingProgress fills it, so it is tested before each call; calling an empty
// std::function throws.
std::function<void(int)>& progressHook() {
  static std::function<void(int)> hook;
  return hook;
}

std::string driveText(char letter) { return std::string(1, letter) + ":"; }

// Everything that can be known before the question, nothing written.
StepResult prepare(const ModernHandOver& h, StagingPlan& s, LentLetter& recoveryLetter, LentLetter& bootLetter) {
  StepResult agent = chooseAgentPayload(h.facts.architecture, s.agentPayload);
  if (!agent) return agent;
  logLine(agent.detail);
  const auto imageBytes = fileSize(h.imagePath);
  // The path must begin with a drive such as D: and have something after it, because the store
  // letter is taken from its first character.
  if (!imageBytes || h.imagePath.size() < 3 || !isDriveText(h.imagePath.substr(0, 2)))
    return StepResult::refused(modern_notice::imageMoved, "no image file " + h.imagePath);
  s.imageBytes = *imageBytes;
  s.store = char(std::toupper(static_cast<unsigned char>(h.imagePath[0])));
  s.target = h.target.targetDrive;
  // From here on the firmware is one of two values, which pick the boot.sdi folder and the loader,
  // so an unknown type has to stop here.
  if (h.facts.firmware.type == FirmwareType::unknown)
    return StepResult::refused(modern_notice::unknownFirmware, "firmware type unknown");
  s.firmware = h.facts.firmware.type == FirmwareType::uefi ? Firmware::uefi : Firmware::bios;
  if (s.firmware == Firmware::bios) {
    // The boot files stay where the machine starts from: bcdboot writes them there again.
    BootTarget boot;
    // When the facts hold no system drive, the letter is 0 and the target drive stands in for it.
    const std::string system = driveText(h.facts.systemDrive ? h.facts.systemDrive : s.target);
    if (StepResult where = findBootTarget(h.activePartition, system, appState().diskProbeOutput, boot, bootLetter);
        !where)
      return where;
    if (boot.makeActive)
      return StepResult::refused(modern_notice::bootFilesElsewhere, "the active partition lacks the boot files");
    s.bootDrive = boot.drive;
  }
  // The machine's own recovery image comes first and the configured PE image second. Past this
  // choice either recoveryImage or peImageUrl has been filled, and the closing message tells the
  // source by whether recoveryImage is empty. The two refusals separate an enabled recovery image
  // that cannot be read from having no image at all.
  if (const auto recovery = locateRecoveryImage(h.facts, recoveryLetter)) {
    s.recoveryImage = *recovery;
    s.bootImageBytes = fileSize(*recovery).value_or(0);
  } else if (!settings().peImageUrl.empty()) {
    s.peImageUrl = settings().peImageUrl;
  } else if (h.facts.recovery.state == RecoveryState::enabled) {
    return StepResult::refused(modern_notice::recoveryImageUnreadable, "the enabled recovery image cannot be read");
  } else {
    return StepResult::refused(modern_notice::noRecoveryImage, "no recovery image and no PE image");
  }
  s.bootSdi = windowsDirectory() + (s.firmware == Firmware::uefi ? "\\Boot\\DVD\\EFI\\boot.sdi" : "\\Boot\\DVD\\PCAT\\boot.sdi");
  const auto sdiBytes = fileSize(s.bootSdi);
  if (!sdiBytes) return StepResult::refused(modern_notice::bootSdiMissing, "no " + s.bootSdi);
  s.bootSdiBytes = *sdiBytes;
  // Runs after the sizes of the image and boot.sdi have been put into the plan it is given.
  StepResult room = checkRoom(h, s);
  if (!room) return room;
  logLine("room: " + room.detail);
  // A format of the target must not take the image, nor (BIOS) the boot files that start the agent.
  s.cleanInstallOffered = s.store != s.target && (s.firmware == Firmware::uefi || s.bootDrive != driveText(s.target));
  return StepResult::done("modern staging prepared: store " + driveText(s.store) + ", target " + driveText(s.target) +
                          ", boot image from " + (s.recoveryImage.empty() ? s.peImageUrl : s.recoveryImage));
}

// The one question; false when the user cancels.
bool confirm(const ModernHandOver& h, StagingPlan& s) {
  std::vector<std::string> buttons{std::string(confirmButton)};
  if (s.cleanInstallOffered) buttons.push_back("全新安装");
  buttons.push_back(std::string(cancelButton));
  const int answer = askReinstallConfirmation(
      modern_notice::confirmationText(h.preflight.listText(), s.target, s.cleanInstallOffered, h.confirmationNote), buttons);
  // Answers count from 1 and cancel is the last button. With the clean install offered, 1
  // confirms, 2 is the clean install and 3 cancels; without it, 2 cancels and returns here before
  // it could be read as a clean install.
  if (answer == int(buttons.size())) return false;
  s.cleanInstall = s.cleanInstallOffered && answer == 2;
  return true;
}

// The digest the agent checks the image by: the published one, or the file's own.
StepResult imageDigest(const ModernHandOver& h, StagingPlan& s) {
  if (!h.imageSha256.empty()) {
    s.imageSha256 = h.imageSha256;
    return StepResult::done("image sha256 " + s.imageSha256 + " (published, checked after the download)");
  }
  logLine("sha256 of " + h.imagePath + " computed for the plan");
  // Starts at a value no percentage has, so 0 percent is reported too.
  int shown = -1;
  const auto digest = fileSha256Hex(h.imagePath, [&](std::uint64_t done, std::uint64_t total) {
    // With 512 of 2048 bytes done this gives 25. A total of 0 counts as 100, which avoids dividing
    // by zero, and a percentage already shown is dropped.
    const int percent = total ? int(done * 100 / total) : 100;
    if (percent == shown) return;
    shown = percent;
    if (progressHook()) progressHook()(percent);
  });
  if (!digest) return StepResult::refused(modern_notice::hashFailed, "cannot read " + h.imagePath + " to its end");
  s.imageSha256 = *digest;
  return StepResult::done("image sha256 " + s.imageSha256 + " (computed)");
}

ReinstallPlan planOf(const ModernHandOver& h, const StagingPlan& s, const RamdiskEntry& entry) {
  ReinstallPlan plan;
  plan.token = s.token;
  plan.firmware = s.firmware;
  // The path goes in without its drive letter, since a recovery environment can give the same
  // partition another letter.
  plan.image = pathAfterDrive(h.imagePath);
  plan.imageBytes = s.imageBytes;
  plan.imageSha256 = s.imageSha256;
  plan.index = h.editionIndex;
  plan.edition = editionLabel(h.edition());
  plan.editionBytes = h.edition().totalBytes.value_or(0);
  plan.cleanInstall = s.cleanInstall;
  plan.entry = entry.entry;
  plan.ramdiskOptions = entry.options;
  return plan;
}

}  // namespace

StepResult stageModernReinstall(const ModernHandOver& h) {
  // The claim is a local held until this function returns, so it covers the question and all the
  // steps.
  const HandOffClaim claim("modern reinstall");
  if (!claim) return reported(claim.refusal());
  logLine("modern reinstall of \"" + h.imagePath + "\" edition " + std::to_string(h.editionIndex) + " onto " +
          driveText(h.target.targetDrive) + " asked");
  StagingPlan s;
  // Declared here and not inside prepare, so that the letters lent there last while the later
  // steps use the paths built on them.
  LentLetter recoveryLetter, bootLetter;
  if (StepResult ready = prepare(h, s, recoveryLetter, bootLetter); stopped(ready)) return ready;
  if (StepResult earlier = checkEarlierRecord(); stopped(earlier)) return earlier;
  // A cancel is a refusal with an empty message for the user and a detail for the log.
  if (!confirm(h, s)) return reported(StepResult::refused({}, "modern reinstall not confirmed"));
  logLine(s.cleanInstall ? "clean install chosen: the target will be formatted" : "the old system is kept in \\Windows.old");
  if (StepResult digest = imageDigest(h, s); stopped(digest)) return digest;
  s.token = newStagingToken();

  TakeBack takeBack;
  RamdiskEntry entry;
  // The lambdas capture by reference and run only in the loop below, so each sees what the earlier
  // ones left in the plan and the entry. A step added here has to register its undoing in takeBack
  // if it leaves something behind.
  const std::function<StepResult()> steps[] = {
      [&] { return suspendBitLocker(h.facts, takeBack); },
      [&] { return copyBootImage(s, takeBack); },
      [&] { return copyBootSdi(s, takeBack); },
      [&] { return addAgent(s); },
      [&] { return writeMarkers(s, takeBack); },
      [&] { return createRamdiskEntry(driveText(s.store), s.firmware, entry, takeBack); },
      // plan.ini carries both boot objects, so it comes after them.
      [&] { return writePlan(s, planOf(h, s, entry), takeBack); },
      [&] { return recordStaging(s, entry); },
  };
  StepResult step;
  for (const auto& next : steps) {
    step = next();
    if (!step) break;
    if (!step.detail.empty()) logLine(step.detail);
  }
  if (!step) {
    // The result of the undoing is appended to the failed step's detail, so one report carries
    // both.
    if (!takeBack.undoAll()) step.detail += "; not everything could be taken back";
    else step.detail += "; everything was taken back";
    return reported(step);
  }
  // Reached only when every step succeeded. The undo actions are given up before the restart is
  // requested, because the staged files and the boot entry must outlast this program.
  takeBack.keep();
  logLine("modern reinstall staged: plan " + s.folder() + "\\" + std::string(planFileName));
  recordAndRestart("modern");
  return StepResult::done();
}

void installModernStaging() {
  setModernReinstall([](const ModernHandOver& h) { stageModernReinstall(h); });
}

void setStagingProgress(std::function<void(int percent)> show) { progressHook() = std::move(show); }

}  // namespace starsail
