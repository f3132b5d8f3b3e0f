/*
 * Puts the pieces of a staging on the disk and records its boot entries. The steps take their
 * paths from StagingPlan and report through StepResult, which carries a notice for the user and a
 * detail for the log. copyBootImage has to run first, because it makes the folder that boot.sdi
 * and the plan go into and the image that addAgent changes. Undo actions go into the shared
 * TakeBack, while recordStaging repairs its own record when saving fails.
 */
#include "modern/staging_steps.h"

#include "download/image_digest.h"
#include "handoff/boot_menu/clean_run.h"
#include "handoff/files/verified_write.h"
#include "handoff/notice.h"
#include "handoff/record/handoff_state.h"
#include "modern/boot_image.h"
#include "modern/pe_image.h"
#include "modern/staging_notice.h"
#include "platform/disks.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/system.h"

namespace starsail {
namespace {

// A file of ours on the machine, deleted again when the staging is taken back.
void ownFile(TakeBack& takeBack, const std::string& path) {
  // The path is captured by value, because the undo may run long after the caller's string is
  // gone.
  takeBack.add(path, [path] { return removeFile(path); });
}

bool writeOwnFile(TakeBack& takeBack, const std::string& path, std::string_view bytes) {
  // Registered before the write, so that a partly written file is taken back too.
  ownFile(takeBack, path);
  const bool written = writeVerified(path, bytes);
  logLine((written ? "written and read back: " : "cannot write: ") + path);
  return written;
}

// For 'C' and "-disable" the command ends in "-protectors -disable C:". A switch that must follow
// the drive, such as the restart count, is appended by the caller.
std::string manageBde(char drive, std::string_view switches) {
  return nativeSystemFolder() + "manage-bde.exe -protectors " + std::string(switches) + " " + std::string(1, drive) + ":";
}

}  // namespace

// Passes when there is no record, when it lists no entries, or when its entries are in the system
// store. recordStaging carries just that last kind over into the new record, so others would be
// forgotten.
StepResult checkEarlierRecord() {
  const auto earlier = loadHandOffState();
  if (!earlier || earlier->entries.empty() || earlier->systemStore) return StepResult::done();
  return StepResult::refused(modern_notice::earlierEntries,
                             "the record of an earlier " + earlier->reason + " still lists its boot entries");
}

StepResult suspendBitLocker(const ModernFacts& facts, TakeBack& takeBack) {
  if (facts.systemBitLocker != BitLockerState::on || !facts.systemDrive) return StepResult::done();
  // The boot manager does not unseal the key for an entry of ours. Windows 8 and later resume
  // the protection by themselves after that many starts; Windows 7 knows no count, and its
  // protectors stay suspended until resumed.
  const WindowsVersion v = windowsVersion();
  // Version 10.0 passes by its major number and 6.2 by its minor one; 6.1 gets no count.
  const bool counted = v.major > 6 || (v.major == 6 && v.minor >= 2);
  const std::string suspend = manageBde(facts.systemDrive, "-disable") + (counted ? " -RebootCount 3" : "");
  if (!ranCleanly(suspend)) {
    logLine("failed: " + suspend);
    return StepResult::refused(modern_notice::bitLockerFailed, "BitLocker protectors of the system drive not suspended");
  }
  logLine("done: " + suspend);
  const std::string resume = manageBde(facts.systemDrive, "-enable");
  // Added after the command succeeded, so protectors this run did not suspend are not enabled by
  // the take-back.
  takeBack.add("BitLocker suspension (" + resume + ")", [resume] { return ranCleanly(resume); });
  return StepResult::done("BitLocker protectors of " + std::string(1, facts.systemDrive) + ": suspended for the restarts");
}

StepResult copyBootImage(StagingPlan& s, TakeBack& takeBack) {
  // The folders made here go again with the staging ("D:\StarSail", then "\modern" in it).
  const std::string folder = s.folder();
  // Cuts at the last backslash: "D:\StarSail\modern" gives "D:\StarSail".
  const std::string parent = folder.substr(0, folder.rfind('\\'));
  // Just the folders that are missing now are registered, so one that was there before stays. With
  // the parent added first and the files later, the reverse order of the take-back deletes files,
  // then "modern", then "StarSail", and each folder is empty when its turn comes.
  for (const std::string& made : {parent, folder})
    if (!folderExists(made)) takeBack.add(made, [made] { return removeEmptyFolder(made); });
  if (!createFolderPath(folder + "\\")) return StepResult::refused(notice::writeFailed, "cannot create " + folder);
  const std::string image = s.path(bootImageName);
  ownFile(takeBack, image);
  // An empty recoveryImage selects the PE image. Its size is not known before the download, so
  // bootImageBytes is filled in here.
  if (s.recoveryImage.empty()) {
    StepResult fetched = fetchPeImage(s.peImageUrl, image);
    if (fetched) s.bootImageBytes = fileSize(image).value_or(0);
    return fetched;
  }
  // The recovery image is hidden and system, perhaps read-only: the copy must be writable for
  // DISM. It counts once its size and digest are the original's.
  const bool copied = copyFileReplacing(s.recoveryImage, image) && clearReplaceBlockingAttributes(image);
  const auto original = copied ? fileSha256Hex(s.recoveryImage) : std::nullopt;
  // The test of `original` matters: two digests that could not be read would both be nullopt and
  // compare equal.
  const bool same = original && fileSize(image) == fileSize(s.recoveryImage) && fileSha256Hex(image) == original;
  if (!same) return StepResult::refused(modern_notice::copyFailed, "the recovery image was not copied whole to " + image);
  return StepResult::done("recovery image " + s.recoveryImage + " copied to " + image + ", sha256 " + *original);
}

StepResult copyBootSdi(const StagingPlan& s, TakeBack& takeBack) {
  const auto bytes = readWholeFile(s.bootSdi);
  // An empty boot.sdi counts as missing, as the ramdisk could not start from it.
  if (!bytes || bytes->empty()) return StepResult::refused(modern_notice::bootSdiMissing, "cannot read " + s.bootSdi);
  if (!writeOwnFile(takeBack, s.path(bootSdiName), *bytes))
    return StepResult::refused(notice::writeFailed, "boot.sdi not written");
  return StepResult::done(s.bootSdi + " copied");
}

// Needs no undo for the image: copyBootImage has already registered the file, so taking it back
// removes the agent with it.
StepResult addAgent(const StagingPlan& s) {
  BootImageWork work;
  work.image = s.path(bootImageName);
  work.mountDir = s.path("mount");
  work.agentPayload = s.agentPayload;
  work.token = s.token;
  const WindowsVersion v = windowsVersion();
  // True for 6.1 and below, which is Windows 7 and earlier; 6.2 and 10.0 give false.
  work.oldDism = v.major == 6 && v.minor <= 1;
  return putAgentIntoBootImage(work);
}

StepResult writeMarkers(const StagingPlan& s, TakeBack& takeBack) {
  // Store and target may be the same volume; their markers have different file names, so both fit
  // at its root.
  std::vector<std::pair<std::string, VolumeRole>> markers{{s.storeDrive(), VolumeRole::store},
                                                          {std::string(1, s.target) + ":", VolumeRole::target}};
  if (s.firmware == Firmware::bios) markers.push_back({s.bootDrive, VolumeRole::boot});
  for (const auto& [drive, role] : markers) {
    const std::string path = drive + markerFileName(role);
    if (!writeOwnFile(takeBack, path, markerText(s.token)))
      return StepResult::refused(notice::writeFailed, "marker " + path + " not written");
  }
  return StepResult::done("markers written");
}

StepResult writePlan(const StagingPlan& s, const ReinstallPlan& plan, TakeBack& takeBack) {
  if (!writeOwnFile(takeBack, s.path(planFileName), planText(plan)))
    return StepResult::refused(notice::writeFailed, "plan not written");
  return StepResult::done("plan written");
}

StepResult recordStaging(const StagingPlan& s, const RamdiskEntry& entry) {
  // Read before the save below replaces it, both to carry its entries over and to put it back on a
  // failure.
  const auto earlier = loadHandOffState();
  HandOffState state;
  state.reason = "modern";
  state.bootPartition = s.storeDrive();
  // Without these numbers the record still names the store by its drive text, and the numeric
  // fields keep their defaults.
  if (const auto numbers = storageNumbersOfVolume(s.store)) {
    state.bootDisk = numbers->deviceNumber;
    state.bootPartitionNumber = numbers->partitionNumber;
  }
  state.bootMenu = "bcd";
  state.bcdEditor = entry.editor;
  state.systemStore = true;
  // Entries of an earlier staging that never ran are in the same store, and ours too.
  if (earlier && earlier->systemStore) state.entries = earlier->entries;
  state.entries.push_back(entry.entry);
  state.entries.push_back(entry.options);
  // Saving alone is not enough: the record is read back and must equal what was meant, otherwise
  // the staging is refused.
  if (saveHandOffState(state) && loadHandOffState() == state) return StepResult::done("hand-off recorded");
  // The new entries must not stay on record after a refusal, so the earlier record returns, or
  // none if there was none.
  if (earlier) saveHandOffState(*earlier);
  else clearHandOffState();
  return StepResult::refused(notice::writeFailed, "cannot write " + handOffStatePath());
}

}  // namespace starsail
