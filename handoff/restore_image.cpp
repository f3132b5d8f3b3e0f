#include "handoff/restore_image.h"

#include "state/app_state.h"
#include "envcheck/disk_facts.h"
#include "handoff/files/batch_text.h"
#include "handoff/boot_menu/boot_entry.h"
#include "handoff/boot_menu/boot_partition_move.h"
#include "handoff/preflight/disk_order.h"
#include "handoff/preflight/handoff_preflight.h"
#include "handoff/image/image_placement.h"
#include "handoff/live_restore.h"
#include "handoff/notice.h"
#include "handoff/paths.h"
#include "handoff/stage_handoff.h"
#include "platform/kit/message_box.h"
#include "platform/log.h"

namespace starsail {
namespace {

bool confirmReinstall(std::string_view note) {
  std::string text = "确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？";
  if (!note.empty()) text.append("\r\n").append(note);
  return kit::countdownBox("确认倒计时：", text, {"确认执行", "取消操作"}, 15000) != 2;
}

}  // namespace

StepResult restoreImage(std::string& bootPartition, std::string& systemDrive, std::string& targetDrive,
                        std::string& imagePath, std::string_view diskInterface, int bootModule,
                        std::string_view confirmationNote) {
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
  // Without a known active partition, boot files on the target say it may be that one.
  if (live && (isDriveText(bootPartition) ? isOnDrive(targetDrive, bootPartition)
                                          : bootPartition.empty() && holdsBootFiles(targetDrive)))
    return reported(StepResult::refused(notice::targetHoldsBootFiles, targetDrive + " may hold the boot files"));
  const ImagePlacement placement = placeImage(imagePath, targetDrive, appState().imageStoreRoot, !live);
  if (!placement.check) return reported(placement.check);

  if (live) {
    if (StepResult ghost = checkLiveRestore(); !ghost) return reported(ghost);
    if (!placement.copyTo.empty())
      if (StepResult copy = copyImage(imagePath, placement.copyTo); stopped(copy)) return copy;
    return reported(restoreLive(imagePath, targetRef));
  }

  const bool moveBootPartition = bootPartitionMustMove(bootPartition, systemDrive);
  const std::string stagedOn = bootPartitionToUse(bootPartition, systemDrive);
  if (StepResult check = checkHandOff(stagedOn, bootModule); !check) return reported(check);
  if (StepResult order = checkDiskOrder(targetDrive, stagedOn); !order) return reported(order);
  if (!confirmReinstall(confirmationNote)) return reported(StepResult::refused({}, "reinstall not confirmed"));
  if (!placement.copyTo.empty())
    if (StepResult copy = copyImage(imagePath, placement.copyTo); stopped(copy)) return copy;

  std::string imageDrive = imagePath.substr(0, 1) + ":\\";
  const std::string imageRef = ghostPartitionRef(imageDrive);
  bootPartition = stagedOn;
  return reported(stageHandOffAndRestart(bootPartition,
                                     restoreBatchText(imageRef, pathAfterDrive(imagePath), targetRef, diskInterface),
                                     reinstallEntryTitle, bootModule, "reinstall", moveBootPartition));
}

}  // namespace starsail
