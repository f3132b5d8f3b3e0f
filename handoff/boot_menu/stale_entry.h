// After a hand-off the boot entry that starts the loader is still in the menu (on NT 5 as its
// default), whether the DOS side ran, failed, or never started. At the next start of Windows the
// program puts the boot menu back.
#pragma once
#include <optional>
#include <string>

#include "handoff/preflight/boot_target.h"
#include "handoff/record/handoff_state.h"

namespace starsail {

// The record's boot partition as a drive this run can use: by its numbers when the record has
// them (lending it a letter, held by `lent`, when it has none now), else by its letter. Nothing
// when it cannot be found.
std::optional<std::string> findRecordedPartition(const HandOffState& state, LentLetter& lent);

// Reads the hand-off record and finds its boot partition again: by its numbers when the record
// has them (lending it a letter when it has none now), else by its letter. On the NT 5 menu,
// boot.ini is restored from boot.bak when boot.ini still defaults to our loader; on the NT 6
// menu, the default goes back to the one of the store exported before the registration when
// ours is the default, and our entries are deleted (from the running Windows' own store when
// the record says so, with {current} as the default then). The hand-off files are removed. The record
// goes only once all of that is confirmed; otherwise it stays, and the next start tries again.
void removeStaleBootEntry();

}  // namespace starsail
