/*
 * Runs the update and about windows. An opening of updateWindow resets it and loads it; its
 * created event then starts fillUpdateWindow on a thread, which fetches the server's texts and
 * decides whether the download button appears. The handlers that drive this are hooked once, by
 * installSideWindowHandlers, which has to run before either window is loaded.
 */
#include "app/update_handlers.h"

#include "app/main_window.h"
#include "app/side_windows.h"
#include "catalogue/server_link.h"
#include "catalogue/server_text.h"
#include "catalogue/update_check.h"
#include "handoff/preflight/payload_gate.h"
#include "modern/agent_payload.h"
#include "platform/kit/events.h"
#include "platform/kit/message_box.h"
#include "platform/threads.h"

namespace starsail {

namespace {

// The version button's caption is what gets compared with the server's text, so changing that
// caption changes the outcome of the update check.
std::string programVersion() { return mainWindow().超级按钮EX_版本.caption(); }

void closeOnCaptionButton(kit::Control buttons, kit::WindowModel& window) {
  // The reference stays valid because both callers pass the window of a function-local static.
  buttons.on(kit::event::itemClick, [&window](int button, int) {
    if (button == kit::event::captionClose || button == kit::event::captionMinimise) window.destroy();
  });
}

}  // namespace

void checkForUpdate() {
  if (updateWindowNeeded(programVersion())) openUpdateWindow(true, nullptr);
}

void openUpdateWindow(bool modal, kit::WindowModel* parent) {
  // Nothing is offered until the server's version is known to differ from ours.
  UpdateWindow& u = updateWindow();
  // The same instance serves each opening, so a button or hint set by an earlier fill is cleared
  // before the load.
  u.按钮EX_更新.setVisible(false);
  u.标签EX_版本提示.setCaption("");
  u.window.load(modal, parent);
}

void fillUpdateWindow() {
  UpdateWindow& u = updateWindow();
  const std::string ours = programVersion();
  u.标签EX_当前版本.setCaption(ours);
  const std::string latest = fetchServerText(latestVersionPath);
  // An empty reply counts as a failed fetch. Returning here leaves the download button hidden and
  // the hint blank, so the window does not claim to be up to date.
  if (latest.empty()) {
    kit::showNotice("连接服务器失败，无法获取最新版本！");
    return;
  }
  u.标签EX_最新版本.setCaption(latest);
  u.编辑框EX_更新日志.setCaption(fetchServerText(changeLogPath));
  if (versionDiffers(latest, ours)) u.按钮EX_更新.setVisible(true);
  else u.标签EX_版本提示.setCaption(newestVersionText);
}

void onUpdateDownloadClicked() { openServerLink(fetchServerText(updateLinkPath)); }

void onVersionButton() { openUpdateWindow(false, &mainWindow().window); }

void openAboutWindow() { aboutWindow().window.load(true, nullptr); }

void installSideWindowHandlers() {
  UpdateWindow& u = updateWindow();
  // The fill waits on server requests, which would hold up the created event if it ran there.
  u.window.onCreated([] { startThread(fillUpdateWindow); });
  u.按钮EX_更新.on(kit::event::click, [](int, int) { onUpdateDownloadClicked(); });
  closeOnCaptionButton(u.窗口EX1, u.window);

  AboutWindow& a = aboutWindow();
  a.window.onCreated([] {
    AboutWindow& about = aboutWindow();
    about.标签EX_版本.setCaption("V" + programVersion());
    // A build without the deployer's boot files cannot reinstall from Ghost images; the user
    // should know why, and whether WIM and ESD images still can.
    about.标签EX_构建.setCaption(!isDevelopmentBuild() ? ""
                               : carriesAgent()      ? "不含DOS引导组件：只能安装WIM/ESD镜像"
                                                     : "开发版：不含引导组件，无法重装");
  });
  a.图片框EX2.on(kit::event::labelClick, [](int, int) { aboutWindow().window.destroy(); });
  closeOnCaptionButton(a.窗口EX_关于, a.window);

  mainWindow().超级按钮EX_版本.on(kit::event::versionClick, [](int, int) { onVersionButton(); });
}

}  // namespace starsail
