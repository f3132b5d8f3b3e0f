// The program's process-wide state, built at start-up and freed by exitCleanup.
#pragma once
#include <string>

#include "platform/kit/popup_menu.h"

namespace starsail {

struct AppState {
  int currentTaskId = 0;
  std::string selectedSystem;   // the chosen catalogue key, then the resolved download link
  std::string imageStoreRoot;   // drive root where images are stored, such as "D:\"
  std::string bcdStoreArg;      // "/store " + boot partition + "\boot\BCD"
  std::string diskProbeOutput;  // captured output of "omnifs32 info"
  std::string gptProbeSector;   // the first disk's partition-table header sector
  kit::PopupMenu moreMenu;
  kit::PopupMenu trayMenu;
  bool built = false;
};

AppState& appState();

// Builds the global objects of AppState.
void buildGlobalObjects();
// Frees AppState in its fixed order; runs once, after the message loop.
void exitCleanup();

}  // namespace starsail
