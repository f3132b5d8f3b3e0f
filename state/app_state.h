// The program's process-wide state, built at start-up and freed by exitCleanup.
#pragma once
#include <string>

#include "download/task_info_record.h"
#include "download/task_param_record.h"
#include "platform/kit/popup_menu.h"
#include "platform/kit/tray_icon.h"

namespace starsail {

struct AppState {
  int currentTaskId = 0;
  std::string selectedSystem;   // the chosen catalogue key, then the resolved download link
  TaskParamRecord taskParam;    // built when a download task is created
  TaskInfoRecord taskInfo;      // filled by the engine's task queries
  std::string imageStoreRoot;   // drive root where images are stored, such as "D:\"
  std::string bcdStoreArg;      // "/store " + boot partition + "\boot\BCD"
  std::string diskProbeOutput;  // captured output of "omnifs32 info"
  std::string gptProbeSector;   // the first disk's partition-table header sector
  // Why a reinstall could not be staged on this machine, as the last check found (empty: it
  // can); a system image is not downloaded while it says so.
  std::string reinstallRefusal;
  kit::TrayIcon trayIcon;       // added by the preparation, removed by the confirmed exit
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
