/*
 * Fills the caption and tray menus and turns a chosen item into an action. The handlers know an
 * item only by its position, counted from 1 in the order buildMenus adds it, so a list and its
 * switch must change together.
 */
#include "app/menus.h"

#include "state/app_state.h"
#include "app/main_window.h"
#include "app/program_end.h"
#include "app/tray_handlers.h"
#include "app/update_handlers.h"
#include "state/settings.h"
#include "platform/kit/events.h"
#include "platform/shell.h"

namespace starsail {

void buildMenus() {
  AppState& s = appState();
  s.moreMenu.setUp(onMoreMenuItem, kit::standardMenuNumbers);
  for (const char* text : {"官方网址", "使用方法", "版本更新", "交流反馈"}) s.moreMenu.addItem(text);
  // This blank row takes a number too: it is item 5, so 关于 arrives in onMoreMenuItem as 6.
  s.moreMenu.addItem("", true);
  s.moreMenu.addItem("关于");
  s.trayMenu.setUp(onTrayMenuItem, kit::standardMenuNumbers);
  for (const char* text : {"官方网址", "退出", "主界面"}) s.trayMenu.addItem(text);
}

void onMoreMenuItem(int item, int eventKind) {
  if (eventKind != kit::event::menuChosen) return;
  const Settings& links = settings();
  switch (item) {
    case 1: shellOpen(links.officialSiteUrl); break;
    case 2: shellOpen(links.usageGuideUrl); break;
    case 3: openUpdateWindow(true, nullptr); break;
    case 4: shellOpen(links.feedbackPageUrl); break;
    case 6: openAboutWindow(); break;
    default: break;
  }
}

void onTrayMenuItem(int item, int eventKind) {
  if (eventKind != kit::event::menuChosen) return;
  switch (item) {
    case 1: shellOpen(settings().officialSiteUrl); break;
    // Leaves at once, without the question the caption's close button asks first.
    case 2: closeMainWindow(); break;
    case 3: showMainWindow(); break;
    default: break;
  }
}

}  // namespace starsail
