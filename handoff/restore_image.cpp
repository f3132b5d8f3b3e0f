#include "handoff/restore_image.h"

#include "app/app_state.h"
#include "envcheck/disk_facts.h"
#include "handoff/batch_text.h"
#include "handoff/boot_entry.h"
#include "handoff/boot_partition_move.h"
#include "handoff/handoff_preflight.h"
#include "handoff/image_placement.h"
#include "handoff/live_restore.h"
#include "handoff/notice.h"
#include "handoff/paths.h"
#include "handoff/stage_handoff.h"
#include "platform/kit/message_box.h"

namespace starsail {
namespace {

bool confirmReinstall() {
  kit::MessageBoxRequest box;
  box.title = "确认倒计时：";
  box.text = "确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？";
  box.buttons = {"确认执行", "取消操作"};
  box.countdownMs = 15000;
  return kit::messageBox(box) != 2;
}

// The first refusal among the checks, shown; true when there was one.
bool refused(std::optional<std::string_view> refusal) {
  if (refusal) showNotice(*refusal);
  return refusal.has_value();
}

}  // namespace

void restoreImage(std::string& bootPartition, std::string& systemDrive, std::string& targetDrive,
                  std::string& imagePath, std::string_view diskInterface, int bootModule) {
  const std::string targetRef = ghostPartitionRef(targetDrive);
  // Without the system drive, any target would look like another partition and be restored
  // live, even the running system's.
  if (!isDriveText(systemDrive)) {
    showNotice(notice::systemDriveUnknown);
    return;
  }
  if (targetRef.find("-1") != std::string::npos) {
    showNotice(notice::diskNumbersUnknown);
    return;
  }
  // Drive letters name the same drive in either case.
  const bool live = !isOnDrive(targetDrive, systemDrive);
  const ImagePlacement placement = placeImage(imagePath, targetDrive, appState().imageStoreRoot, !live);
  if (refused(placement.refusal)) return;

  if (live) {
    if (refused(liveRestoreRefusal())) return;
    if (!placement.copyTo.empty() && !copyImage(imagePath, placement.copyTo)) return;
    restoreLive(imagePath, targetRef);
    return;
  }

  const bool moveBootPartition = bootPartitionMustMove(bootPartition, systemDrive);
  if (refused(handOffRefusal(bootPartitionToUse(bootPartition, systemDrive), bootModule))) return;
  if (!confirmReinstall()) return;
  if (!placement.copyTo.empty() && !copyImage(imagePath, placement.copyTo)) return;

  std::string imageDrive = imagePath.substr(0, 1) + ":\\";
  const std::string imageRef = ghostPartitionRef(imageDrive);
  if (moveBootPartition) {
    if (!makeSystemPartitionActive(systemDrive)) {
      showNotice(notice::writeFailed);
      return;
    }
    bootPartition = systemDrive;
  }
  if (bootPartition.empty()) bootPartition = systemDrive;
  stageHandOffAndRestart(bootPartition, restoreBatchText(imageRef, pathAfterDrive(imagePath), targetRef, diskInterface),
                         reinstallEntryTitle, bootModule, "reinstall");
}

}  // namespace starsail
