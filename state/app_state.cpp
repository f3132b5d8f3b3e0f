#include "state/app_state.h"

namespace starsail {

AppState& appState() {
  static AppState state;
  return state;
}

void buildGlobalObjects() {
  AppState& s = appState();
  s = AppState{};
  s.built = true;
}

void exitCleanup() {
  AppState& s = appState();
  if (!s.built) return;
  s.selectedSystem.clear();
  s.taskParam.release();
  s.taskInfo.release();
  s.imageStoreRoot.clear();
  s.bcdStoreArg.clear();
  s.diskProbeOutput.clear();
  s.trayIcon.release();  // the icon itself stays where it is: the shell drops it with the process
  s.moreMenu.destroy();
  s.trayMenu.destroy();
  s.gptProbeSector.clear();
  s.reinstallRefusal.clear();
  s.built = false;
}

}  // namespace starsail
