// The download of the chosen system image.
#pragma once

namespace starsail {

// Resolves appState().selectedSystem into its download link and starts the engine task; runs
// on the user-interface thread.
void startImageDownload();

}  // namespace starsail
