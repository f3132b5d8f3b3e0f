// The agent's failures: before anything changed a restart is all it takes; after, the old
// system is put back first, and when even that fails the agent stays on its screen.
#include "agent/agent_machine.h"
#include "agent/agent_volumes.h"
#include "agent/boot_store.h"
#include "agent/old_system.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/process.h"

namespace starsail {
namespace {

// Where a failed apply's half-made folders go on the target before they are removed, so that
// the old ones can move back at once whatever the removal takes.
constexpr std::string_view discardFolder = "\\StarSail.discarded";
// Appended to the reason when putting the old system back failed too.
constexpr std::string_view rollbackFailedMark = "；恢复原系统失败：";

}  // namespace

AgentEnd AgentRun::fail(const std::string& why) {
  logLine("failed: " + why);
  if (status_.mark(status_.current) == StageMark::running)
    status_.marks[static_cast<std::size_t>(status_.current)] = StageMark::failed;
  status_.failure = why;
  progress_.failed = true;
  progress_.reason = why;
  save();
  return rollBackAndEnd(why);
}

AgentEnd AgentRun::rollBackAndEnd(const std::string& why) {
  const std::string trouble = rollBack();
  if (trouble.empty()) {
    progress_.rolledBack = true;
    progress_.reason = why;
    save();
    logLine("rolled back: the old system is as it was");
    status_.failure = why + "；已恢复原来的系统";
    return restart();
  }
  logLine("rollback failed: " + trouble);
  progress_.reason = why + std::string(rollbackFailedMark) + trouble;
  save();
  status_.failure = progress_.reason;
  return stay();
}

bool AgentRun::oldSystemGone() const {
  if (!plan_.cleanInstall || progress_.step < AgentStep::defaultSet) return false;
  return progress_.step >= AgentStep::oldSystemKept || !target_ || !folderExists(driveOf(target_) + "\\Windows");
}

std::string AgentRun::rollBack() {
  if (oldSystemGone()) return "系统分区已格式化，原系统无法恢复";
  if (!progress_.oldSystemFolder.empty()) {
    if (!target_) return "找不到系统分区";
    const std::string trouble = putOldSystemBack(target_, progress_.oldSystemFolder, discardFolder);
    if (!trouble.empty()) return trouble;
  }
  if (progress_.step < AgentStep::verified) return {};
  if (!openBootStore()) return "无法打开启动配置";
  if (!progress_.previousDefault.empty()) {
    if (!setBootDefault(bcd_, progress_.previousDefault)) return "无法恢复原来的默认启动项";
    logLine("boot manager default restored to " + progress_.previousDefault);
  }
  for (const std::string& entry : {plan_.entry, plan_.ramdiskOptions})
    if (!deleteBootEntry(bcd_, entry)) logLine("could not delete the boot entry " + entry);
  return {};
}

AgentEnd AgentRun::resumeAfterFailure() {
  std::string why = progress_.reason;
  if (const auto mark = why.find(rollbackFailedMark); mark != std::string::npos) why.erase(mark);
  status_.failure = why;
  ++progress_.attempts;
  save();
  if (progress_.attempts > agentAttemptsBound) {
    status_.failure = progress_.reason;
    return stay();
  }
  if (progress_.rolledBack) return restart();
  findTargetAndBoot();
  return rollBackAndEnd(why);
}

AgentEnd AgentRun::refuseBeforeChange(const std::string& why) {
  logLine("refused before any change: " + why);
  status_.marks[static_cast<std::size_t>(status_.current)] = StageMark::failed;
  status_.failure = why;
  if (storeKnown_) {
    progress_.failed = true;
    progress_.reason = why;
    save();
  }
  return restart();
}

AgentEnd AgentRun::restart() {
  if (esp_) unmountEfiPartition(*esp_);
  esp_.reset();
  status_.restarting = true;
  show();
  if (runConsoleProgram("wpeutil reboot").succeeded()) return AgentEnd::restarted;
  logLine("the restart was refused");
  status_.restarting = false;
  if (status_.failure.empty()) status_.failure = "无法自动重新启动，请手动重新启动计算机";
  show();
  return AgentEnd::restartFailed;
}

AgentEnd AgentRun::stay() {
  logLine("the agent stays on its screen and does not restart");
  status_.staysForHelp = true;
  show();
  return AgentEnd::staysForHelp;
}

}  // namespace starsail
