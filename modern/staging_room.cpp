/*
 * Compares the free space of the target and store volumes with what the staging will put there,
 * and returns a refusal with a notice or the figures for the log.
 */
#include "modern/staging_room.h"

#include "modern/staging_notice.h"
#include "platform/disks.h"

namespace starsail {
namespace {

StepResult roomOn(char drive, std::uint64_t need, const std::string& what) {
  const auto free = freeSpaceBytes(drive);
  const std::string figures = std::string(1, drive) + ": needs " + std::to_string(need) + " bytes (" + what +
                              "), " + (free ? std::to_string(*free) : std::string("unknown")) + " free";
  // Free space that cannot be read is refused like too little; the notice then shows 0.0 GB and
  // the detail says "unknown".
  if (!free || *free < need) return StepResult::refused(modern_notice::notEnoughRoom(drive, need, free.value_or(0)), figures);
  return StepResult::done(figures);
}

}  // namespace

StepResult checkRoom(const ModernHandOver& h, const StagingPlan& s) {
  const std::uint64_t bootFiles = s.bootImageBytes + s.bootSdiBytes + bootImageSlackBytes;
  const std::uint64_t edition = h.edition().totalBytes.value_or(0) + targetReserveBytes;
  // One volume needs one sum: 20 GB and 1 GB would each pass with 20.5 GB free, yet not together.
  if (s.store == s.target) return roomOn(s.target, edition + bootFiles, "the edition, the reserve and the boot image");
  StepResult target = roomOn(s.target, edition, "the edition and the reserve");
  if (!target) return target;
  StepResult store = roomOn(s.store, bootFiles, "the boot image and boot.sdi");
  store.detail = target.detail + "; " + store.detail;
  return store;
}

}  // namespace starsail
