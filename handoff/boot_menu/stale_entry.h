// After a hand-off the boot entry that starts the loader is still in the menu (on NT 5 as its
// default), whether the DOS side ran, failed, or never started. At the next start of Windows the
// program puts the boot menu back.
#pragma once

namespace starsail {

// Reads the hand-off record and finds its boot partition again: by its numbers when the record
// has them (lending it a letter when it has none now), else by its letter. On the NT 5 menu,
// boot.ini is restored from boot.bak when boot.ini still defaults to our loader; on the NT 6
// menu, the default goes back to the one of the store exported before the registration when
// ours is the default, and our entries are deleted. The hand-off files are removed. The record
// goes only once all of that is confirmed; otherwise it stays, and the next start tries again.
void removeStaleBootEntry();

}  // namespace starsail
