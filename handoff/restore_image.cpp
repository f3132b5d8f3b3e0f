#include "handoff/restore_image.h"

#include "state/app_state.h"
#include "envcheck/disk_facts.h"
#include "handoff/files/batch_text.h"
#include "handoff/boot_menu/boot_entry.h"
#include "handoff/preflight/handoff_preflight.h"
#include "handoff/image/dos_command.h"
#include "handoff/image/image_placement.h"
#include "handoff/live_restore.h"
#include "handoff/notice.h"
#include "handoff/one_at_a_time.h"
#include "handoff/paths.h"
#include "handoff/reinstall_confirmation.h"
#include "handoff/stage_handoff.h"
#include "platform/log.h"

namespace starsail {

StepResult restoreImage(std::string& bootPartition, std::string& systemDrive, std::string& targetDrive,
                        std::string& imagePath, std::string_view diskInterface, int bootModule,
                        std::string_view confirmationNote) {
  const HandOffClaim claim("reinstall or restore");
  if (!claim) return reported(claim.refusal());
  logLine("restore of \"" + imagePath + "\" onto " + targetDrive + " asked (system drive " + systemDrive +
          ", boot partition " + bootPartition + ")");
  const std::string targetRef = ghostPartitionRef(targetDrive);
  // Without the system drive, any target would look like another partition and be restored
  // live, even the running system's.
  if (!isDriveText(systemDrive)) return reported(StepResult::refused(notice::systemDriveUnknown, "no system drive"));
  if (targetRef.find("-1") != std::string::npos)
    return reported(StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + targetDrive));
  // Drive letters name the same drive in either case.
  const bool live = !isOnDrive(targetDrive, systemDrive);
  // The partition the machine starts from: overwritten live, the machine would not start again.
  // Without a lettered active partition, boot files on the target say it may be that one.
  if (live && (isDriveText(bootPartition) ? isOnDrive(targetDrive, bootPartition) : holdsBootFiles(targetDrive)))
    return reported(StepResult::refused(notice::targetHoldsBootFiles, targetDrive + " may hold the boot files"));
  const ImagePlacement placement = placeImage(imagePath, targetDrive, appState().imageStoreRoot, !live);
  if (!placement.check) return reported(placement.check);

  if (live) {
    if (StepResult ghost = checkLiveRestore(); !ghost) return reported(ghost);
    if (!placement.copyTo.empty())
      if (StepResult copy = copyImage(imagePath, placement.copyTo); stopped(copy)) return copy;
    return reported(restoreLive(imagePath, targetRef));
  }

  LentLetter lent;
  BootTarget boot;
  const StepResult plan = planHandOff(bootPartition, systemDrive, {targetDrive}, bootModule, boot, lent);
  if (stopped(plan)) return plan;
  // Ghost in DOS reads the image where it lies, or where it is copied to.
  auto batchFor = [&](const std::string& path, std::string& text) {
    std::string imageDrive = path.substr(0, 1) + ":\\";
    const std::string imageRef = ghostPartitionRef(imageDrive);
    return batchTextThatFits(path, [&](const std::string& after) {
      return restoreBatchText(imageRef, after, targetRef, diskInterface);
    }, text);
  };
  std::string batch;
  if (StepResult fits = batchFor(placement.copyTo.empty() ? imagePath : placement.copyTo, batch); stopped(fits))
    return fits;
  if (!confirmReinstall(confirmationNote)) return reported(StepResult::refused({}, "reinstall not confirmed"));
  if (!placement.copyTo.empty()) {
    if (StepResult copy = copyImage(imagePath, placement.copyTo); stopped(copy)) return copy;
    // The copy has its own short name now.
    if (StepResult fits = batchFor(imagePath, batch); stopped(fits)) return fits;
  }
  bootPartition = boot.drive;
  return reported(stageHandOffAndRestart(boot, batch, reinstallEntryTitle, bootModule, "reinstall"));
}

}  // namespace starsail
