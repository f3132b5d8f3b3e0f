// The environment check: the network, software and hardware rows of the check page, and the
// facts the later pages read back (captions, imageStoreRoot, diskProbeOutput).
#pragma once
#include "envcheck/check_page.h"

namespace starsail {

// Runs the whole check on the calling thread (never the user-interface thread). The re-check
// button is disabled while it runs and enabled on both ways out; the next button is enabled
// when the disk facts could be read. A run started while another is in progress returns at
// once.
void runEnvironmentCheck(CheckPage page);

}  // namespace starsail
