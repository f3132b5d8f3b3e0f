#include "app/tray_handlers.h"

#include "app/main_window.h"
#include "platform/kit/tray_hook.h"
#include "platform/payload.h"
#include "state/app_state.h"

namespace starsail {

namespace {

// The tooltip is the program's name, as the window's caption.
bool putIconInNotificationArea() {
  return appState().trayIcon.add(mainWindow().window.handle(), payload("starsail.ico"), mainWindowCaption);
}

}  // namespace

void addTrayIcon() {
  putIconInNotificationArea();
  // Hooked even when the shell refused the icon: its restart (1120) then brings the icon.
  appState().trayIcon.setEventRoutine(onTrayEvent, true);
}

void onTrayEvent(int code) {
  switch (code) {
    case kit::tray::leftDoubleClick:
      showMainWindow();
      break;
    case kit::tray::rightButtonDown:
      appState().trayMenu.popUpAtCursor();
      break;
    case kit::tray::shellRestarted:
      // The new notification area starts empty. Without the icon a hidden window could not be
      // reached any more, so it comes back when the icon cannot.
      if (!putIconInNotificationArea() && !mainWindow().window.visible()) showMainWindow();
      break;
    default:
      break;
  }
}

void showMainWindow() { mainWindow().window.setVisible(true); }

void tuckAwayMainWindow() {
  kit::WindowModel& window = mainWindow().window;
  if (appState().trayIcon.shown()) window.setVisible(false);
  else window.minimise();
}

}  // namespace starsail
