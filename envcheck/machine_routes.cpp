#include "envcheck/machine_routes.h"

#include "state/app_state.h"

namespace starsail {

MachineRoutes machineRoutes(const ModernFacts& facts) {
  MachineRoutes r;
  const bool uefi = facts.firmware.type == FirmwareType::uefi;
  // Unknown firmware is read from the disk: Windows starts from GPT only through UEFI.
  const bool startsUefi = uefi || (facts.firmware.type == FirmwareType::unknown && facts.style == PartitionStyle::gpt);

  if (startsUefi) r.ghostRefusal = "Ghost镜像需要BIOS（传统）启动，本机为UEFI启动";
  else if (facts.style == PartitionStyle::gpt) r.ghostRefusal = "Ghost镜像需要MBR分区的系统盘，本机系统盘为GPT分区";
  r.ghost = r.ghostRefusal.empty();

  // UEFI starts Windows from the EFI system partition; bcdboot writes the boot files there.
  if (startsUefi && !facts.esp) r.modernRefusal = "未找到EFI系统分区，无法写入启动文件";
  if (facts.architecture < 0 && r.modernRefusal.empty()) r.modernRefusal = "无法得知本机的处理器架构";
  r.modern = r.modernRefusal.empty();
  return r;
}

std::string routeRefusalFor(std::string_view fileName) {
  const ImageKind kind = imageKindOf(fileName);
  if (const std::optional<ModernFacts> facts = latestModernFacts()) {
    const MachineRoutes routes = machineRoutes(*facts);
    if (!routes.takes(kind)) return routes.refusalFor(kind);
  }
  // The check found that the DOS hand-off cannot be staged here.
  return kind == ImageKind::ghost ? appState().reinstallRefusal : std::string();
}

std::string routesText(const MachineRoutes& routes) {
  if (routes.ghost && routes.modern) return "可安装：Ghost镜像、WIM/ESD镜像";
  if (routes.modern) return "可安装：WIM/ESD镜像";
  if (routes.ghost) return "可安装：Ghost镜像";
  return "无法安装：" + routes.modernRefusal;
}

}  // namespace starsail
