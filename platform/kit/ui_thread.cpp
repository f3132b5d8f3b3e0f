/*
 * Forwards each call unchanged to the backend, so callers can use the user-interface thread
 * without including the backend's own header.
 */
#include "platform/kit/ui_thread.h"

#include "platform/kit/backend.h"

namespace starsail::kit {

void initialise() { backend::initialise(); }
bool onUiThread() { return backend::onUiThread(); }
void runOnUiThread(const std::function<void()>& routine) { backend::runOnUiThread(routine); }
void runMessageLoop(WindowModel& mainWindow) { backend::runMessageLoop(mainWindow); }
void pumpPendingInput() { backend::pumpPendingInput(); }
void endInteraction() { backend::endInteraction(); }

}  // namespace starsail::kit
