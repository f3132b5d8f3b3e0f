// Where the boot image of the modern reinstall comes from: the machine's own recovery image
// (winre.wim), reached by its partition's letter or one lent to it for the run (the recovery
// partition usually has none), or, when recovery is disabled, the copy Windows keeps in
// System32\Recovery. Nothing is written.
#pragma once
#include <optional>
#include <string>

#include "envcheck/modern_facts.h"
#include "handoff/preflight/boot_target.h"

namespace starsail {

// The path of winre.wim as this run can read it; a letter lent on the way is held by `lent`.
// Nothing when the machine has no recovery image that can be read.
std::optional<std::string> locateRecoveryImage(const ModernFacts& facts, LentLetter& lent);

}  // namespace starsail
