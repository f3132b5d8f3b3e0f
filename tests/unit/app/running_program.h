// The program started on the fake machine with the headless kit, up to date with its server.
// The machine has no disk probe, so the environment check ends early and the next button stays
// disabled, as while the check runs. mainWindow outlives each test and is left as the layout has it.
#pragma once
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/side_windows.h"
#include "app/startup.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/fake_server.h"

namespace starsail::test {

class RunningProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    asTheLayoutHasIt();
    test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  }
  // Starts the program; the check's notice is cleared before the test looks at the boxes.
  void start() {
    bringUpProgram();
    fake::joinThreads();
    fake::kit().boxes.clear();
  }
  void TearDown() override {
    fake::joinThreads();
    updateWindow().window.destroy();
    aboutWindow().window.destroy();
    w.window.destroy();
    exitCleanup();
    asTheLayoutHasIt();
  }
  // The pages, the next button and the lists a test may have changed.
  void asTheLayoutHasIt() {
    w.选择夹EX_全局.setValue(1);
    w.选择夹EX_一键重装.setValue(1);
    w.超级按钮EX_环境检测_下一步.setDisabled(true);
    for (kit::Control list : {w.图标列表框EX_系统列表, w.图标列表框EX_必备软件, w.图标列表框EX_小工具}) list.clearIconItems();
    w.超级列表框EX_磁盘分区列表.clearRows();
  }
  // A message to mainWindow as the system would deliver it (through the tray icon's hook).
  void send(unsigned message, std::intptr_t lParam = 0) { fake::sendWindowMessage(w.window.handle(), message, lParam); }

  MainWindow& w = mainWindow();
};

}  // namespace starsail::test
