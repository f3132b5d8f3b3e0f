// The steps of the modern staging (modern_staging.h), each logged, each undone through the
// take-back when a later one fails.
#pragma once
#include <cstdint>
#include <string>

#include "envcheck/modern_facts.h"
#include "handoff/step_result.h"
#include "modern/ramdisk_entry.h"
#include "modern/take_back.h"
#include "modern_plan/reinstall_plan.h"

namespace starsail {

// What the staging learnt before the question and decided after it.
struct StagingPlan {
  std::string agentPayload;       // the agent for this machine's processor
  std::uint64_t imageBytes = 0;   // the WIM or ESD
  char store = 0;                 // the image's volume, which takes the boot image
  char target = 0;                // the volume the edition is applied to
  Firmware firmware = Firmware::uefi;
  std::string bootDrive;          // BIOS: the partition with the boot files ("C:", perhaps lent)
  std::string recoveryImage;      // winre.wim as this run reads it; empty: the PE image
  std::string peImageUrl;
  std::uint64_t bootImageBytes = 0;  // 0 until the PE image is fetched
  std::string bootSdi;            // the running Windows' boot.sdi
  std::uint64_t bootSdiBytes = 0;
  bool cleanInstallOffered = false;
  bool cleanInstall = false;
  std::string imageSha256;
  std::string token;

  std::string storeDrive() const { return std::string(1, store) + ":"; }
  std::string folder() const { return storeDrive() + std::string(modernFolder); }  // "D:\StarSail\modern"
  std::string path(std::string_view name) const { return folder() + "\\" + std::string(name); }
};

// A record of an earlier hand-off whose entries are not all gone stays in charge of them: one
// in another store than the system's is refused (its entries would lose their record).
StepResult checkEarlierRecord();
// BitLocker on the system drive: its protectors suspended for the restarts, resumed on a failure.
StepResult suspendBitLocker(const ModernFacts& facts, TakeBack& takeBack);
// The boot image into the store folder: the recovery image copied (size and digest compared),
// or the PE image fetched and checked.
StepResult copyBootImage(StagingPlan& s, TakeBack& takeBack);
StepResult copyBootSdi(const StagingPlan& s, TakeBack& takeBack);
StepResult addAgent(const StagingPlan& s);
// The store and target markers, and on BIOS the boot marker.
StepResult writeMarkers(const StagingPlan& s, TakeBack& takeBack);
StepResult writePlan(const StagingPlan& s, const ReinstallPlan& plan, TakeBack& takeBack);
// The hand-off record: reason "modern", the two boot objects in the system store, the store
// partition by its numbers. On a failure the earlier record is put back.
StepResult recordStaging(const StagingPlan& s, const RamdiskEntry& entry);

}  // namespace starsail
