/*
 * Gives each stage its line on the screen; cleanInstall changes the wording of one stage, where
 * the target is formatted instead of kept.
 */
#include "agent/agent_status.h"

namespace starsail {

std::string_view stageTitle(AgentStage stage, bool cleanInstall) {
  switch (stage) {
    case AgentStage::findVolumes:
      return "查找磁盘分区";
    case AgentStage::verify:
      return "校验系统映像";
    case AgentStage::takeDefault:
      return "设置启动项";
    case AgentStage::keepOldSystem:
      return cleanInstall ? "格式化系统分区" : "保留旧系统到 Windows.old";
    case AgentStage::apply:
      return "释放系统映像";
    case AgentStage::writeBoot:
      return "写入启动文件";
    case AgentStage::finish:
      return "清理并重新启动";
  }
  // Reached only by a value outside the enumeration.
  return {};
}

}  // namespace starsail
