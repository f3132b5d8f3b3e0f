#include "backup/backup_partition.h"

#include "backup/backup_paths.h"
#include "backup/hanzi.h"
#include "envcheck/disk_facts.h"
#include "handoff/boot_menu/boot_entry.h"
#include "handoff/files/batch_text.h"
#include "handoff/image/dos_command.h"
#include "handoff/notice.h"
#include "handoff/one_at_a_time.h"
#include "handoff/paths.h"
#include "handoff/preflight/handoff_preflight.h"
#include "handoff/stage_handoff.h"
#include "platform/disks.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/log.h"
#include "util/codepage.h"
#include "util/size_text.h"

namespace starsail {
namespace {

bool confirmBackup() {
  return kit::countdownBox("重启倒计时：", "确认之后将会执行备份命令并自动重启，是否确认备份操作？", {"确认重启", "取消"},
                           10000) != 2;
}

// Ghost under DOS reads the path in code page 936 and plain names only.
bool dosReadable(const std::string& path) {
  return fromCodePage936(toCodePage936(path)) == path && !countHanzi(path).found;
}

}  // namespace

std::string backupSpaceShort(std::uint64_t neededBytes, std::uint64_t freeBytes) {
  return "备份磁盘的剩余空间可能不足：需要约" + sizeText(neededBytes) + "（按所备份分区的已用空间估算），可用" +
         sizeText(freeBytes) + "，请清理磁盘或选择其它磁盘存放镜像文件！";
}

StepResult checkBackupTarget(const std::string& sourceDrive, const std::string& imagePath) {
  const std::string where = "image \"" + imagePath + "\", source " + sourceDrive;
  if (imagePath.size() < 3 || imagePath[1] != ':' || imagePath[2] != '\\')
    return StepResult::refused(backupLocationRefused, where + ": no full path");
  // Letters compare in either case: c:\x.GHO lies on C:.
  if (driveTypeOfDrive(imagePath.substr(0, 1)) != 2 || isOnDrive(imagePath, sourceDrive))
    return StepResult::refused(backupLocationRefused, where + ": not a local disk other than the source");
  if (!dosReadable(imagePath)) return StepResult::refused(backupPathUnreadable, where);
  // What Ghost writes is the used part of the source, compressed: the used space is an upper
  // estimate that a full disk would otherwise only reveal under DOS.
  const auto used = usedSpaceBytes(sourceDrive.empty() ? '\0' : sourceDrive[0]);
  const auto room = freeSpaceBytes(imagePath[0]);
  if (used && room && *room < *used)
    return StepResult::refused(backupSpaceShort(*used, *room), where + ": " + std::to_string(*room) + " bytes free, " +
                                                     std::to_string(*used) + " bytes used on the source");
  return StepResult::done();
}

StepResult backupPartition(std::string bootPartition, std::string systemDrive, std::string sourceDrive,
                           std::string imagePath, std::string_view diskInterface, std::string_view compressionLevel,
                           int bootModule) {
  const HandOffClaim claim("backup");
  if (!claim) return reported(claim.refusal());
  logLine("backup of " + sourceDrive + " into \"" + imagePath + "\" asked (system drive " + systemDrive +
          ", boot partition " + bootPartition + ")");
  if (StepResult target = checkBackupTarget(sourceDrive, imagePath); !target) return reported(target);
  std::string source = sourceDrive, imageDrive = imagePath.substr(0, 1) + ":\\";
  const std::string sourceRef = ghostPartitionRef(source), imageRef = ghostPartitionRef(imageDrive);
  if (sourceRef.find("-1") != std::string::npos || imageRef.find("-1") != std::string::npos)
    return reported(StepResult::refused(notice::diskNumbersUnknown, "no disk numbers for " + sourceDrive + " or " + imageDrive));
  // Ghost reads the source and writes the image by their numbers: both must be the ones DOS sees.
  LentLetter lent;
  BootTarget boot;
  const StepResult plan =
      planHandOff(bootPartition, systemDrive, {source, imageDrive.substr(0, 2)}, bootModule, boot, lent);
  if (stopped(plan)) return plan;

  // The folder stays even when the user cancels: it is the user's choice of place.
  std::string folder = folderOfPath(imagePath);
  if (!folderExists(folder)) {
    ensureFolder(folder);
    logLine("created the folder " + folder);
  }
  std::string batch;
  const StepResult fits = batchTextThatFits(imagePath, [&](const std::string& after) {
    return backupBatchText(sourceRef, imageRef, after, compressionLevel, diskInterface);
  }, batch);
  if (stopped(fits)) return fits;
  if (!confirmBackup()) return reported(StepResult::refused({}, "backup not confirmed"));
  return reported(stageHandOffAndRestart(boot, batch, backupEntryTitle, bootModule, "backup"));
}

}  // namespace starsail
