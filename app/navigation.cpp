#include "app/navigation.h"

#include "state/app_state.h"
#include "app/backup_handlers.h"
#include "app/catalogue_handlers.h"
#include "app/main_window.h"
#include "app/share_handler.h"
#include "state/settings.h"
#include "download/engine_binding.h"
#include "platform/kit/events.h"
#include "platform/kit/message_box.h"
#include "platform/shell.h"

namespace starsail {

namespace {

void showWizardStep(int step) {
  MainWindow& w = mainWindow();
  w.选择夹EX_一键重装.setValue(step);
  w.单选框EX_环境检测.setChecked(step == 1);
  w.单选框EX_选择系统.setChecked(step == 2);
  w.单选框EX_下载文件.setChecked(step == 3);
}

bool confirmExit() {
  kit::MessageBoxRequest question;
  question.title = "温馨提示";
  question.text = "感谢您的使用，是否确认退出？";
  question.buttons = {"确定", "取消"};
  return kit::messageBox(question) == 1;
}

}  // namespace

void onCaptionButton(int button) {
  MainWindow& w = mainWindow();
  switch (button) {
    case kit::event::captionMenu: {
      kit::Rect r = w.window.rect();
      appState().moreMenu.popUp(r.left + 565, r.top + 25, 130, 0);
      break;
    }
    case kit::event::captionMinimise:
      w.window.setVisible(false);
      break;
    case kit::event::captionClose:
      if (confirmExit()) {
        xldl::unInit();  // stops the transfers; their partial files stay for a resume
        w.window.destroy();
      }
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
      w.选择夹EX_全局.setValue(2);
      break;
    case 3:
      if (w.超级按钮EX_环境检测_下一步.disabled()) {
        // The backup page needs the disk facts the environment check is still gathering.
        kit::MessageBoxRequest wait;
        wait.title = "确认倒计时:";
        wait.text = "正在对系统进行检测,马上就好,请稍等...";
        wait.buttons = {"我知道了"};
        wait.countdownMs = 5000;
        kit::messageBox(wait);
        w.选择夹EX_全局.setValue(2);
        w.选择夹EX_一键重装.setValue(1);
      } else {
        w.选择夹EX_全局.setValue(3);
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
  w.超级按钮EX_开始重装.on(kit::event::click, [](int, int) { mainWindow().选择夹EX_全局.setValue(2); });
  w.单选框EX_环境检测.on(kit::event::click, [](int, int) { mainWindow().选择夹EX_一键重装.setValue(1); });
  w.单选框EX_选择系统.on(kit::event::click, [](int, int) { mainWindow().选择夹EX_一键重装.setValue(2); });
  w.单选框EX_下载文件.on(kit::event::click, [](int, int) { mainWindow().选择夹EX_一键重装.setValue(3); });
  w.超级按钮EX_环境检测_下一步.on(kit::event::click, [](int, int) { showWizardStep(2); });
  w.超级按钮EX_分享.on(kit::event::click, [](int, int) { onShareClicked(); });
  w.超级按钮EX_在线客服.on(kit::event::click, [](int, int) { shellOpen(settings().supportChatUrl); });
}

}  // namespace starsail
