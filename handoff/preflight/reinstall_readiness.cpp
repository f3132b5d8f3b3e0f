/*
 * Plans a DOS hand-off for the system drive without staging it, logs the outcome, and turns a
 * refusal's notice into a short phrase for display.
 */
#include "handoff/preflight/reinstall_readiness.h"

#include <utility>

#include "handoff/notice.h"
#include "handoff/paths.h"
#include "handoff/preflight/handoff_preflight.h"
#include "platform/log.h"

namespace starsail {

StepResult reinstallReadiness(const std::string& activePartition, const std::string& systemDrive) {
  if (!isDriveText(systemDrive)) return StepResult::refused(notice::systemDriveUnknown, "no system drive");
  LentLetter lent;
  BootTarget boot;
  // The system drive is passed both as the running drive and as the sole target, as in a
  // reinstall. boot and lent are locals, so the caller gets the result alone.
  StepResult plan = planHandOff(activePartition, systemDrive, {systemDrive}, 1, boot, lent);
  logLine(plan ? "a reinstall can be staged here: " + plan.detail
               : "a reinstall cannot be staged here: " + plan.notice + " (" + plan.detail + ")");
  return plan;
}

std::string readinessBrief(const StepResult& refusal) {
  static const std::pair<std::string_view, std::string_view> briefs[] = {
      {notice::developmentBuild, "未含DOS引导组件，不能安装Ghost镜像"},
      {notice::standInPayloads, "测试版本，不能在本机重装"},
      {notice::unsupportedWindows, "当前系统版本不支持重装"},
      {notice::noBcdEditor, "未找到启动配置编辑程序"},
      {notice::bootFilesMissing, "未找到系统启动文件"},
      {notice::activePartitionUnreachable, "无法访问活动分区"},
      {notice::diskNumbersUnknown, "无法获取磁盘分区编号"},
      {notice::systemDriveUnknown, "未能获取系统盘"},
  };
  for (const auto& [text, brief] : briefs)
    if (refusal.notice == text) return std::string(brief);
  // Only the opening of this notice is compared: rfind from position 0 can match nowhere but at
  // the start. Whatever follows it may vary.
  if (refusal.notice.rfind("本机有", 0) == 0) return "多块磁盘，请先断开其它磁盘";
  return "本机无法执行系统重装";
}

}  // namespace starsail
