// The room the modern reinstall needs, checked before the question: the target takes the
// edition's files and what must stay free after them (targetReserveBytes); when the store is
// the target it also keeps the boot image and boot.sdi; otherwise the store keeps them. A PE
// image is fetched only after the question, so it counts once DISM needs the room (a full drive
// fails the commit, and the staging is taken back).
#pragma once
#include "handoff/step_result.h"
#include "modern/modern_handover.h"
#include "modern/staging_steps.h"

namespace starsail {

// Room DISM needs beyond the boot image while it commits the agent into it.
inline constexpr std::uint64_t bootImageSlackBytes = std::uint64_t(64) << 20;

StepResult checkRoom(const ModernHandOver& h, const StagingPlan& s);

}  // namespace starsail
