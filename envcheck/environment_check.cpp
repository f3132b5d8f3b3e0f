/*
 * Runs the three rows of the check page in sequence on one thread. The order matters: the software
 * row writes the system drive caption and the disk tools, and the hardware row reads that caption
 * back and starts those tools. The hardware row also yields the machine's routes, which are
 * applied last to the system list filled during the network row. A process-wide flag admits one
 * run at a time.
 */
#include "envcheck/environment_check.h"

#include <atomic>
#include <cctype>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "download/engine_binding.h"
#include "envcheck/check_rows.h"
#include "envcheck/disk_facts.h"
#include "envcheck/disk_tools.h"
#include "envcheck/engine_unpack.h"
#include "envcheck/machine_facts_row.h"
#include "envcheck/network_probe.h"
#include "envcheck/probe_readers.h"
#include "envcheck/store_root.h"
#include "envcheck/system_info_query.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/log.h"
#include "platform/process.h"
#include "platform/threads.h"
#include "state/app_state.h"
#include "util/codepage.h"

namespace starsail {

namespace {

// Accepts exactly one letter and a colon: "C:" passes, while "0", "C" and "C:\" do not. The cast
// keeps isalpha defined for negative char values.
bool isDriveText(std::string_view text) {
  return text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

// The system drive as WMI names it. Without an answer ("0") the drive of the Windows folder
// stands in, so the engine is never unpacked below a relative path and the later pages never
// read "0" as a drive.
std::string systemDriveOf(const SystemInfoQuery& system) {
  const std::string drive = system.querySystemDrive();
  if (isDriveText(drive)) return drive;
  const std::string windows = windowsDirectory();
  logLine("WMI gave no system drive (" + drive + "); using the drive of " + windows);
  // "C:\Windows" gives "C:".
  return windows.substr(0, 2);
}

void checkNetwork(CheckPage& page) {
  beginRow(page.network);
  const ServerReach reach = probeServer();
  if (reach == ServerReach::answers) {
    page.cloud.setCaption("成功连接服务器");
  } else {
    page.cloud.setCaption("服务器连接失败");
    // The failure is visible while the catalogue loads; finishRow later reaches the same picture
    // from the message set next.
    showRowPicture(page.network, RowPicture::fail);
    page.network.message.setCaption(reach == ServerReach::hostOnly ? serviceDownText : "网络链接失败");
  }
  page.network.progress.setValue(50);
  // A list that already has items is kept on a re-check, so only an empty one is loaded.
  if (page.systemList.iconItemCount() == 0) loadCatalogue(CatalogueKind::systems, {page.systemList, page.status, page.systemListNotice, page.systemListRetry});
  finishRow(page.network);
}

void checkSoftware(CheckPage& page, const SystemInfoQuery& system) {
  beginRow(page.software);
  const std::string systemDrive = systemDriveOf(system);
  // Has to precede xldl::init(), which loads the engine from the unpacked folder.
  unpackEngineWhenMissing(systemDrive);
  page.software.progress.setValue(40);
  if (xldl::init() != 0) {
    page.engineStatus.setCaption("云加速开启成功");
  } else {
    page.engineStatus.setCaption("云加速开启失败");
    page.software.message.setCaption("云加速开启失败");
  }
  page.software.progress.setValue(60);
  page.systemName.setCaption(system.queryCaption());
  page.systemBitness.setCaption(system.queryOSArchitecture());
  page.systemDrive.setCaption(systemDrive);
  page.software.progress.setValue(80);
  writeDiskToolsWhenMissing();
  finishRow(page.software);
}

// False when the disk probe printed nothing: the run then ends without the next button.
bool checkHardware(CheckPage& page, MachineRoutes& routes) {
  beginRow(page.hardware);
  if (const auto root = chooseImageStoreRoot(page.systemDrive.caption())) {
    appState().imageStoreRoot = *root;
    page.storeRoot.setCaption(*root);
  }
  page.hardware.progress.setValue(20);
  startDiskTools();
  page.hardware.progress.setValue(30);
  // Converted from code page 936 before it is stored and searched, so the probe readers work on
  // the converted text.
  const std::string probe = fromCodePage936(ConsoleRunner("omnifs32 info"));
  appState().diskProbeOutput = probe;
  if (probe.empty()) {
    // This way out enables the button itself, because runEnvironmentCheck returns on false without
    // reaching its own call.
    page.recheck.setDisabled(false);
    kit::showNotice("未能获取磁盘信息，请重新检测！");
    return false;
  }
  page.hardware.progress.setValue(50);
  page.diskInterface.setCaption(probeDiskInterface(probe));
  page.hardware.progress.setValue(60);
  const std::string active = probeActivePartition(probe);
  if (!active.empty()) page.activePartition.setCaption(active);
  else page.hardware.message.setCaption("无法获取活动分区");
  page.hardware.progress.setValue(80);
  // An unreadable disk answers -1, which counts as not GPT here.
  routes = showMachineFacts(page, isGptDisk(0) == 1);
  finishRow(page.hardware);
  return true;
}

// One check at a time, whatever starts it.
class RunGuard {
 public:
  // exchange returns the previous value, so of several simultaneous callers only the one that saw
  // false becomes the owner.
  RunGuard() : owner_(!running().exchange(true)) {}
  ~RunGuard() {
    // A refused guard must leave the flag alone, or it would admit another run while the owner's
    // is still in progress.
    if (owner_) running() = false;
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  bool owner() const { return owner_; }

 private:
  static std::atomic<bool>& running() {
    static std::atomic<bool> flag{false};
    return flag;
  }
  bool owner_;
};

}  // namespace

void runEnvironmentCheck(CheckPage page) {
  RunGuard guard;
  if (!guard.owner()) return;
  const SystemInfoQuery system;
  page.recheck.setDisabled(true);
  // Old messages must go first, since finishRow fails a row whose message is not empty.
  for (CheckRow* row : {&page.network, &page.software, &page.hardware}) row->message.setCaption("");

  // The program may be ending meanwhile: each row is a wait of its own, so the run stops
  // between them.
  checkNetwork(page);
  if (workersToStop()) return;
  checkSoftware(page, system);
  MachineRoutes routes;
  if (workersToStop() || !checkHardware(page, routes)) return;
  // The buttons come before the marking, which may ask the resolver once for each list item.
  page.next.setDisabled(false);
  page.recheck.setDisabled(false);
  markSystemItems(page.systemList, routes);
}

}  // namespace starsail
