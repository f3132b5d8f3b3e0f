/*
 * Points the environment check at the main window's controls and adds the test whether a reinstall
 * can go ahead. The controls and that test travel together in one CheckPage, built anew for each
 * run. The check runs on the thread that calls it, so the re-check button starts a new thread to
 * keep the window responsive. The full refusal text stays in appState after the check ends.
 */
#include "app/check_handlers.h"

#include "app/main_window.h"
#include "envcheck/environment_check.h"
#include "handoff/preflight/reinstall_readiness.h"
#include "platform/kit/events.h"
#include "platform/threads.h"
#include "state/app_state.h"

namespace starsail {

namespace {

CheckPage checkPage() {
  MainWindow& w = mainWindow();
  CheckPage page;
  // Each of the three groups is given by position as progress bar, text label and picture; the
  // same order must hold for all of them.
  page.network = {w.进度条EX_网络检测进度, w.标签EX18, w.图片框EX8};
  page.software = {w.进度条EX_软件检测进度, w.标签EX24, w.图片框EX10};
  page.hardware = {w.进度条EX_硬件检测进程, w.标签EX19, w.图片框EX9};
  page.cloud = w.超级按钮EX_云;
  page.engineStatus = w.超级按钮EX_云加速;
  page.systemName = w.标签EX_当前系统名称;
  page.systemBitness = w.标签EX_系统位数;
  page.systemDrive = w.标签EX_系统盘;
  page.storeRoot = w.标签EX_下载路径;
  page.diskInterface = w.标签EX_硬盘接口类型;
  page.activePartition = w.标签EX_活动分区;
  page.partitionStyle = w.标签EX_分区形式;
  page.bootFacts = w.标签EX_启动环境;
  page.storageFacts = w.标签EX_存储与路线;
  page.next = w.超级按钮EX_环境检测_下一步;
  page.recheck = w.超级按钮EX_环境检测_重新检测;
  page.systemList = w.图标列表框EX_系统列表;
  page.status = w.超级按钮EX_状态;
  page.systemListNotice = w.标签EX_系统列表提示;
  page.systemListRetry = w.按钮EX_系统列表重试;
  // Captures nothing and fetches the window itself, so it stays valid after checkPage has
  // returned.
  page.reinstallCheck = [] {
    MainWindow& window = mainWindow();
    // The active partition and system drive are taken from the labels' captions, so the check has
    // to fill those labels before it calls this.
    const StepResult ready = reinstallReadiness(window.标签EX_活动分区.caption(), window.标签EX_系统盘.caption());
    // The full notice is stored for later use while the page gets the brief one. A run that passes
    // stores an empty string and so clears the refusal of an earlier run.
    appState().reinstallRefusal = ready ? std::string() : ready.notice;
    return ready ? std::string() : readinessBrief(ready);
  };
  return page;
}

}  // namespace

void checkMainWindowEnvironment() { runEnvironmentCheck(checkPage()); }

// The click handler runs on the window's thread and returns at once, leaving the work to the new
// thread.
void onRecheckClicked() { startThread(checkMainWindowEnvironment); }

void installCheckHandlers() {
  mainWindow().超级按钮EX_环境检测_重新检测.on(kit::event::click, [](int, int) { onRecheckClicked(); });
}

}  // namespace starsail
