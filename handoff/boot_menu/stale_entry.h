// After a hand-off has run, the DOS side has deleted the loader, but the boot entry that starts
// it is still the default. At the next start the program puts the boot menu back.
#pragma once

namespace starsail {

// Reads the hand-off record. While the recorded loader is still on its boot partition the
// hand-off has not run and everything stays. Once it is gone: on the NT 5 menu, boot.ini is
// restored from boot.bak when boot.ini still defaults to our loader; on the NT 6 menu, the
// default goes back to the one of the store exported before the registration when ours is
// still the default, and our entries are deleted. The record is removed afterwards.
void removeStaleBootEntry();

}  // namespace starsail
