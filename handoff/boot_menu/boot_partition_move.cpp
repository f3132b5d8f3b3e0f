/*
 * Writes a diskpart script for the system drive's partition and runs it, judging success by
 * diskpart's exit code.
 */
#include "handoff/boot_menu/boot_partition_move.h"

#include "handoff/boot_menu/clean_run.h"
#include "envcheck/disk_facts.h"
#include "handoff/files/verified_write.h"
#include "platform/files.h"
#include "platform/process.h"

namespace starsail {

bool makeSystemPartitionActive(std::string systemDrive) {
  const std::string script = tempFolder() + "diskpart.txt";
  // The partition number is applied to disk 0, so the system drive must lie on that disk.
  const std::string text =
      "select disk 0\r\nselect partition " + std::to_string(partitionNumberOfDrive(systemDrive)) + "\r\nactive";
  if (!writeVerified(script, text)) return false;
  return ranCleanly("diskpart /s " + script);
}

}  // namespace starsail
