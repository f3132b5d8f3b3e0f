#include "app/navigation.h"

#include "app/backup_handlers.h"
#include "app/catalogue_handlers.h"
#include "app/main_window.h"
#include "app/program_end.h"
#include "app/share_handler.h"
#include "app/tray_handlers.h"
#include "download/engine_binding.h"
#include "platform/kit/events.h"
#include "platform/kit/message_box.h"
#include "platform/shell.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace starsail {

namespace {

// Pages of 选择夹EX_全局 and steps of the wizard 选择夹EX_一键重装 (its radios follow it).
constexpr int homePage = 1;
constexpr int reinstallPage = 2;
constexpr int backupAndRestorePage = 3;
constexpr int checkStep = 1;
constexpr int chooseStep = 2;

void showReinstallWizard() { mainWindow().选择夹EX_全局.setValue(reinstallPage); }

void showWizardStep(int step) {
  showReinstallWizard();
  mainWindow().选择夹EX_一键重装.setValue(step);
}

bool confirmExit() {
  kit::MessageBoxRequest question;
  question.title = "温馨提示";
  question.text = "感谢您的使用，是否确认退出？";
  question.buttons = {"确定", "取消"};
  return kit::messageBox(question) == 1;
}

void exitConfirmed() {
  xldl::unInit();  // stops the transfers; their partial files stay for a resume
  appState().trayIcon.remove();
  closeMainWindow();
}

// The backup page needs the disk facts the environment check is still gathering.
void waitForTheCheck() {
  kit::countdownBox("确认倒计时:", "正在对系统进行检测,马上就好,请稍等...", {"我知道了"}, 5000);
  showWizardStep(checkStep);
}

// A step's name under its radio answers a click as the radio does.
void clickRadioWithLabel(kit::Control label, kit::Control radio) {
  label.on(kit::event::labelClick, [radio](int, int) { kit::userClicked(radio); });
}

}  // namespace

void onCaptionButton(int button) {
  MainWindow& w = mainWindow();
  switch (button) {
    case kit::event::captionMenu: {
      const kit::Rect r = w.window.rect();
      appState().moreMenu.popUp(r.left + 565, r.top + 25, 130, 0);
      break;
    }
    case kit::event::captionMinimise:
      tuckAwayMainWindow();
      break;
    case kit::event::captionClose:
      if (confirmExit()) exitConfirmed();
      break;
    case kit::event::captionBrand:
      // The program's name on the banner leads home; 主页 opens the official site instead.
      w.选择夹EX_全局.setValue(homePage);
      break;
    default:
      break;
  }
}

void onToolbarClicked(int button) {
  MainWindow& w = mainWindow();
  switch (button) {
    case 1:
      shellOpen(settings().officialSiteUrl);
      break;
    case 2:
      showReinstallWizard();
      break;
    case 3:
      if (w.超级按钮EX_环境检测_下一步.disabled()) {
        waitForTheCheck();
      } else {
        w.选择夹EX_全局.setValue(backupAndRestorePage);
        onBackupPageOpened();
      }
      break;
    case 4:
      openSoftwarePage();
      break;
    case 5:
      openToolPage();
      break;
    default:
      break;
  }
}

void installNavigationHandlers() {
  MainWindow& w = mainWindow();
  w.窗口EX1.on(kit::event::itemClick, [](int button, int) { onCaptionButton(button); });
  w.工具条EX1.on(kit::event::itemClick, [](int button, int) { onToolbarClicked(button); });
  w.超级按钮EX_开始重装.on(kit::event::click, [](int, int) { showReinstallWizard(); });
  kit::Control stepRadios[] = {w.单选框EX_环境检测, w.单选框EX_选择系统, w.单选框EX_下载文件};
  for (int step = 1; step <= 3; ++step)
    stepRadios[step - 1].on(kit::event::click, [step](int, int) { mainWindow().选择夹EX_一键重装.setValue(step); });
  clickRadioWithLabel(w.标签EX4, w.单选框EX_环境检测);
  clickRadioWithLabel(w.标签EX2, w.单选框EX_选择系统);
  clickRadioWithLabel(w.标签EX5, w.单选框EX_下载文件);
  w.超级按钮EX_环境检测_下一步.on(kit::event::click, [](int, int) { showWizardStep(chooseStep); });
  // The connection and engine readouts of the status bar lead to the check that found them.
  for (kit::Control readout : {w.超级按钮EX_云, w.超级按钮EX_云加速})
    readout.on(kit::event::click, [](int, int) { showWizardStep(checkStep); });
  w.超级按钮EX_分享.on(kit::event::click, [](int, int) { onShareClicked(); });
  w.超级按钮EX_在线客服.on(kit::event::click, [](int, int) { onSupportClicked(); });
}

void onSupportClicked() { shellOpen(settings().supportChatUrl); }

}  // namespace starsail
