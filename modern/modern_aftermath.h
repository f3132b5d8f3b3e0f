// The program's next start after a modern reinstall was staged: Windows runs, so the recovery
// environment either never started, or the agent finished, stopped, or failed and (usually)
// put the old system back. The user is told which, with the agent's reason and where its log
// is; the staged files go (the log stays for the user to read). The boot entries are the
// stale-entry clean-up's, which runs after this and removes the record once they are gone.
#pragma once

namespace starsail {

void reportModernOutcome();

}  // namespace starsail
