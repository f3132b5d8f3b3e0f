#include "handoff/boot_menu/boot_partition_move.h"

#include "envcheck/disk_facts.h"
#include "handoff/files/verified_write.h"
#include "platform/files.h"
#include "platform/process.h"

namespace starsail {

bool makeSystemPartitionActive(std::string systemDrive) {
  const std::string script = tempFolder() + "diskpart.txt";
  const std::string text =
      "select disk 0\r\nselect partition " + std::to_string(partitionNumberOfDrive(systemDrive)) + "\r\nactive";
  if (!writeVerified(script, text)) return false;
  const auto exitCode = runProgramWaiting("diskpart /s " + script, true);
  return exitCode && *exitCode == 0;
}

}  // namespace starsail
