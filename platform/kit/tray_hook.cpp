#include "platform/kit/tray_hook.h"

namespace starsail::kit {

TrayHookStep trayHookStep(unsigned message, std::intptr_t lParam, const TrayHookProperties& properties) {
  if (!properties.routine) return {};
  // A property that was never written reads 0 and matches no message.
  if (properties.callbackMessage != 0 && message == properties.callbackMessage)
    return {static_cast<int>(lParam), false};
  if (properties.taskbarCreatedMessage != 0 && message == properties.taskbarCreatedMessage)
    return {tray::shellRestarted, false};
  if (message == tray::destroyMessage) return {tray::ownerDestroyed, true};
  return {};
}

}  // namespace starsail::kit
