#include "handoff/preflight/boot_target.h"

#include "envcheck/probe_readers.h"
#include "handoff/notice.h"
#include "handoff/paths.h"
#include "handoff/preflight/handoff_preflight.h"
#include "platform/disks.h"
#include "platform/log.h"

namespace starsail {
namespace {

std::string numbersText(int disk, int partition) {
  return "disk " + std::to_string(disk) + " partition " + std::to_string(partition);
}

// The partition behind a lettered drive text, with its numbers.
BootTarget targetOf(const std::string& drive) {
  BootTarget target;
  target.drive = std::string(1, char(std::toupper(static_cast<unsigned char>(drive[0])))) + ":";
  if (const auto numbers = storageNumbersOfVolume(target.drive[0])) {
    target.disk = numbers->deviceNumber;
    target.partition = numbers->partitionNumber;
  }
  return target;
}

// The active partition as a drive this run can read: its own letter, or one lent to it.
// Nothing when it is unknown or cannot be reached.
std::optional<BootTarget> reachActive(const std::string& activePartition, std::string_view probeOutput,
                                      LentLetter& lent) {
  if (isDriveText(activePartition)) {
    if (driveTypeCode(activePartition[0]) == 0) return std::nullopt;  // the letter went meanwhile
    return targetOf(activePartition);
  }
  if (activePartition != ":") return std::nullopt;
  // Without a letter: the first disk's active partition, by the number the probe gave.
  const int partition = probeActivePartitionNumber(probeOutput);
  if (partition < 1) return std::nullopt;
  if (const auto letter = letterOfPartition(0, partition)) return targetOf(*letter);
  const auto letter = lent.lend(0, partition);
  if (!letter) return std::nullopt;
  BootTarget target = targetOf(*letter);
  target.letterLent = true;
  return target;
}

}  // namespace

std::optional<std::string> LentLetter::lend(int disk, int partition) {
  giveBack();
  letter_ = lendDriveLetter(disk, partition);
  if (!letter_) {
    logLine("could not give " + numbersText(disk, partition) + " a drive letter");
    return std::nullopt;
  }
  logLine("gave " + numbersText(disk, partition) + " the drive letter " + std::string(1, *letter_) + ": for this run");
  return std::string(1, *letter_) + ":";
}

void LentLetter::giveBack() {
  if (!letter_) return;
  const bool back = takeBackDriveLetter(*letter_);
  logLine(std::string(back ? "took back" : "could not take back") + " the drive letter " + std::string(1, *letter_) + ":");
  letter_.reset();
}

std::optional<std::string> letterOfPartition(int disk, int partition) {
  for (char letter : logicalDriveLetters()) {
    const auto numbers = storageNumbersOfVolume(letter);
    if (numbers && numbers->deviceNumber == disk && numbers->partitionNumber == partition)
      return std::string(1, letter) + ":";
  }
  return std::nullopt;
}

StepResult findBootTarget(const std::string& activePartition, const std::string& systemDrive,
                          std::string_view probeOutput, BootTarget& target, LentLetter& lent) {
  const std::optional<BootTarget> active = reachActive(activePartition, probeOutput, lent);
  if (active && holdsBootFiles(active->drive)) {
    target = *active;
    return StepResult::done("the hand-off goes to the active partition " + target.drive +
                            (target.letterLent ? " (a letter lent for this run)" : ""));
  }
  // An active partition that cannot be looked at may hold the boot files all the same: moving
  // the active flag away from it could leave a machine that does not start.
  if (!activePartition.empty() && !active)
    return StepResult::refused(notice::activePartitionUnreachable,
                               "the active partition \"" + activePartition + "\" cannot be reached");
  if (!isDriveText(systemDrive) || !holdsBootFiles(systemDrive))
    return StepResult::refused(notice::bootFilesMissing, "no boot files on the active partition \"" + activePartition +
                                                             "\" nor on the system drive " + systemDrive);
  target = targetOf(systemDrive);
  // Only a partition of the first disk can be made the one it starts from.
  target.makeActive = active.has_value() && !isOnDrive(active->drive, systemDrive);
  if (target.makeActive && target.disk != 0)
    return StepResult::refused(notice::bootFilesMissing, "the active partition " + active->drive +
                                                             " holds no boot files and " + systemDrive +
                                                             " is not on the first disk");
  return StepResult::done("the hand-off goes to the system drive " + target.drive +
                          (target.makeActive ? ", which becomes the active partition" : ""));
}

}  // namespace starsail
