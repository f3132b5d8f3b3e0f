#include "app/catalogue_handlers.h"

#include "app/main_window.h"
#include "catalogue/catalogue_loader.h"
#include "download/page/download_page.h"
#include "platform/kit/events.h"
#include "platform/threads.h"
#include "state/app_state.h"

namespace starsail {

namespace {

inline constexpr int itemButton = 7;
inline constexpr int itemKey = 8;
inline constexpr const char* connectedText = "成功连接服务器";

void openCataloguePage(int page, kit::Control list, void (*load)()) {
  MainWindow& w = mainWindow();
  w.选择夹EX_全局.setValue(page);
  if (list.iconItemCount() == 0 && w.超级按钮EX_云.caption() == connectedText) startThread(load);
}

}  // namespace

void loadSoftwareCatalogue() {
  MainWindow& w = mainWindow();
  loadCatalogue(CatalogueKind::software, {w.图标列表框EX_必备软件, w.超级按钮EX_状态});
}

void loadToolCatalogue() {
  MainWindow& w = mainWindow();
  loadCatalogue(CatalogueKind::tools, {w.图标列表框EX_小工具, w.超级按钮EX_状态});
}

void onSystemItemClicked(int item, int element) {
  if (element != itemButton) return;
  MainWindow& w = mainWindow();
  appState().selectedSystem = w.图标列表框EX_系统列表.elementText(item, itemKey);
  w.选择夹EX_一键重装.setValue(3);
  startImageDownload();
}

void onSoftwareItemClicked(int item, int element) {
  openCatalogueItemLink(mainWindow().图标列表框EX_必备软件, item, element);
}

void onToolItemClicked(int item, int element) { openCatalogueItemLink(mainWindow().图标列表框EX_小工具, item, element); }

void openSoftwarePage() { openCataloguePage(4, mainWindow().图标列表框EX_必备软件, loadSoftwareCatalogue); }

void openToolPage() { openCataloguePage(5, mainWindow().图标列表框EX_小工具, loadToolCatalogue); }

void installCatalogueHandlers() {
  MainWindow& w = mainWindow();
  w.图标列表框EX_系统列表.on(kit::event::itemClick, onSystemItemClicked);
  w.图标列表框EX_必备软件.on(kit::event::itemClick, onSoftwareItemClicked);
  w.图标列表框EX_小工具.on(kit::event::itemClick, onToolItemClicked);
}

}  // namespace starsail
