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

CatalogueView viewOf(CatalogueKind kind) {
  MainWindow& w = mainWindow();
  switch (kind) {
    case CatalogueKind::systems:
      return {w.图标列表框EX_系统列表, w.超级按钮EX_状态, w.标签EX_系统列表提示, w.按钮EX_系统列表重试};
    case CatalogueKind::software:
      return {w.图标列表框EX_必备软件, w.超级按钮EX_状态, w.标签EX_必备软件提示, w.按钮EX_必备软件重试};
    case CatalogueKind::tools: break;
  }
  return {w.图标列表框EX_小工具, w.超级按钮EX_状态, w.标签EX_小工具提示, w.按钮EX_小工具重试};
}

// The page, and its list loaded on a thread of its own when it is empty and the probe found
// the server; without the server an empty list says so and offers to load again.
void openCataloguePage(int page, CatalogueKind kind, void (*load)()) {
  MainWindow& w = mainWindow();
  w.选择夹EX_全局.setValue(page);
  const CatalogueView view = viewOf(kind);
  if (view.list.iconItemCount() != 0) return;
  if (w.超级按钮EX_云.caption() == connectedText) startThread(load);
  else showEmptyList(kind, view, EmptyReason::noServer);
}

}  // namespace

void loadSystemCatalogue() { loadCatalogue(CatalogueKind::systems, viewOf(CatalogueKind::systems)); }

void loadSoftwareCatalogue() { loadCatalogue(CatalogueKind::software, viewOf(CatalogueKind::software)); }

void loadToolCatalogue() { loadCatalogue(CatalogueKind::tools, viewOf(CatalogueKind::tools)); }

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

void openSoftwarePage() { openCataloguePage(4, CatalogueKind::software, loadSoftwareCatalogue); }

void openToolPage() { openCataloguePage(5, CatalogueKind::tools, loadToolCatalogue); }

void installCatalogueHandlers() {
  MainWindow& w = mainWindow();
  w.图标列表框EX_系统列表.on(kit::event::itemClick, onSystemItemClicked);
  w.图标列表框EX_必备软件.on(kit::event::itemClick, onSoftwareItemClicked);
  w.图标列表框EX_小工具.on(kit::event::itemClick, onToolItemClicked);
  // "重新加载" on a page whose list stayed empty: the load hides the button while it runs.
  w.按钮EX_系统列表重试.on(kit::event::click, [](int, int) { startThread(loadSystemCatalogue); });
  w.按钮EX_必备软件重试.on(kit::event::click, [](int, int) { startThread(loadSoftwareCatalogue); });
  w.按钮EX_小工具重试.on(kit::event::click, [](int, int) { startThread(loadToolCatalogue); });
}

}  // namespace starsail
