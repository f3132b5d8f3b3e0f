/*
 * Drives the reinstall from the marker search to the restart. go() finds the store volume and
 * reads the record and the plan, goOnStore() settles whether this start resumes, gives up or goes
 * on, and work() runs the steps past the recorded one. The step methods return an empty string on
 * success and otherwise a message for the user, which ends the run through refuseBeforeChange() or
 * fail(). They share the volume letters, the opened store's path in bcd_ and progress_, which is
 * saved after a completed step and also before a change that a rollback must be able to undo.
 */
#include "agent/agent_run.h"

#include "agent/agent_machine.h"
#include "agent/agent_progress_file.h"
#include "agent/agent_volumes.h"
#include "agent/boot_store.h"
#include "agent/image_apply.h"
#include "agent/image_check.h"
#include "agent/old_system.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/process.h"

namespace starsail {
namespace {

// Bit 0x20 folds the case of letters: 'A' (0x41) becomes 'a' (0x61). Digits, hyphens and braces
// carry that bit already and stay as they are.
bool sameGuid(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// The agent's log goes to the store volume while it knows that volume.
struct LogOnStore {
  explicit LogOnStore(const std::string& path) { logTo(path); }
  ~LogOnStore() { logTo(""); }
  LogOnStore(const LogOnStore&) = delete;
  LogOnStore& operator=(const LogOnStore&) = delete;
};

}  // namespace

AgentEnd AgentRun::go() {
  begin(AgentStage::findVolumes);
  token_ = agentToken(setup_.tokenFile);
  if (token_.empty()) return refuseBeforeChange("找不到本次重装的令牌文件 " + setup_.tokenFile);
  const MarkedVolume store = findMarkedVolume(VolumeRole::store, token_);
  if (!store.letter) return refuseBeforeChange(store.refusal);
  store_ = store.letter;
  // From here on refuseBeforeChange() also saves the failure to the record, which needs the
  // store's letter.
  storeKnown_ = true;
  // Lives until go() returns, so the failure and restart paths still log to the store volume.
  const LogOnStore log(storeFile(agentLogName));
  status_.logPath = storeFile(agentLogName);
  progress_ = loadProgress(storeFile(agentStateName));
  const auto plan = parsePlan(readWholeFile(storeFile(planFileName)).value_or(""));
  std::string planRefusal;
  if (!plan)
    planRefusal = "无法读取重装计划 " + storeFile(planFileName);
  else if (plan->token != token_)
    planRefusal = "重装计划与本次重装不符";
  if (!planRefusal.empty()) {
    // With no step recorded the old system is untouched and a plain restart will do.
    if (progress_.step == AgentStep::none) return refuseBeforeChange(planRefusal);
    // Without the plan nothing can be put back safely: the screen says so and stays.
    status_.failure = planRefusal;
    logLine("failed: " + planRefusal);
    return stay();
  }
  plan_ = *plan;
  return goOnStore();
}

AgentEnd AgentRun::goOnStore() {
  status_.edition = plan_.edition;
  status_.cleanInstall = plan_.cleanInstall;
  logLine("agent started: store " + driveOf(store_) + ", edition " + std::to_string(plan_.index) + " \"" +
          plan_.edition + "\", recorded step " + std::string(stepName(progress_.step)) + ", attempts " +
          std::to_string(progress_.attempts) + (progress_.failed ? ", failed" : ""));
  show();
  // A recorded failure is not retried: such a start ends in a restart, a rollback or the screen
  // that stays. It comes before the volume search because resumeAfterFailure() does its own.
  if (progress_.failed) return resumeAfterFailure();
  findTargetAndBoot();
  if (!volumeRefusal_.empty())
    return progress_.step == AgentStep::none ? refuseBeforeChange(volumeRefusal_) : fail(volumeRefusal_);
  complete(AgentStage::findVolumes);
  // Steps and stages share their numbers: a record at step 3 marks stages 1 to 3 done, that is
  // verify, takeDefault and keepOldSystem.
  for (int s = 1; s <= static_cast<int>(progress_.step); ++s) complete(static_cast<AgentStage>(s));
  if (progress_.step == AgentStep::done) return restart();
  // record() leaves attempts at 1 for the step that follows. Starts cut short there raise it to 2
  // and then 3, and the next start gives up here without trying again.
  if (progress_.attempts >= agentAttemptsBound) {
    // fail() marks a stage as failed only while it is running, and the message takes its title
    // from status_.current, so the stage has to begin first.
    begin(stageOf(static_cast<AgentStep>(static_cast<int>(progress_.step) + 1)));
    return fail("已尝试 " + std::to_string(agentAttemptsBound) + " 次，仍未能完成“" +
                std::string(stageTitle(status_.current, plan_.cleanInstall)) + "”");
  }
  // Counted and saved before the work, so a start that ends in a power cut counts too.
  ++progress_.attempts;
  if (!save()) {
    const std::string why = "无法写入进度记录 " + storeFile(agentStateName);
    return progress_.step == AgentStep::none ? refuseBeforeChange(why) : fail(why);
  }
  return work();
}

AgentEnd AgentRun::work() {
  if (progress_.step == AgentStep::none) {
    begin(AgentStage::verify);
    const std::string why = verify();
    if (!why.empty()) return refuseBeforeChange(why);
    if (!record(AgentStep::verified)) return refuseBeforeChange("无法写入进度记录 " + storeFile(agentStateName));
    complete(AgentStage::verify);
  } else if (!openBootStore()) {
    // verify() opens the store on a first pass; a resumed run skips it and begins with bcd_ and
    // esp_ empty.
    return fail("无法打开启动配置");
  }
  struct Step {
    AgentStep done;
    Work work;
  };
  // The default comes first: once the old system is moved or formatted, a start after a power cut
  // has to reach the agent again.
  const Step steps[] = {{AgentStep::defaultSet, &AgentRun::takeDefault},
                        {AgentStep::oldSystemKept, &AgentRun::keepOldSystemOrFormat},
                        {AgentStep::applied, &AgentRun::apply},
                        {AgentStep::bootWritten, &AgentRun::writeBoot}};
  for (const Step& step : steps) {
    // Only completed steps are passed over. One that was cut short runs again from its beginning,
    // so each has to bear being repeated.
    if (progress_.step >= step.done) continue;
    begin(stageOf(step.done));
    const std::string why = (this->*step.work)();
    if (!why.empty()) return fail(why);
    if (!record(step.done)) return fail("无法写入进度记录 " + storeFile(agentStateName));
    complete(stageOf(step.done));
  }
  begin(AgentStage::finish);
  finish();
  complete(AgentStage::finish);
  return restart();
}

// On UEFI boot_ stays 0, since openBootStore() mounts the EFI partition instead. A refusal for the
// target ends the search, so its message is not overwritten by the boot volume's.
void AgentRun::findTargetAndBoot() {
  const MarkedVolume target = findMarkedVolume(VolumeRole::target, token_);
  target_ = target.letter;
  volumeRefusal_ = target.refusal;
  if (plan_.firmware != Firmware::bios || !volumeRefusal_.empty()) return;
  const MarkedVolume boot = findMarkedVolume(VolumeRole::boot, token_);
  boot_ = boot.letter;
  volumeRefusal_ = boot.refusal;
}

std::string AgentRun::verify() {
  // The format would erase the image that apply() reads later.
  if (plan_.cleanInstall && store_ == target_) return "系统映像所在的分区就是要格式化的系统分区，不能全新安装";
  // A format would take the boot manager and its store with it: a power cut then starts nothing.
  if (plan_.cleanInstall && plan_.firmware == Firmware::bios && boot_ == target_)
    return "启动分区就是要格式化的系统分区，不能全新安装";
  const std::string image = checkImage(driveOf(store_) + plan_.image, plan_, [this](int p) { showPercent(p); });
  if (!image.empty()) return image;
  const std::string room = checkRoom(target_, plan_);
  if (!room.empty()) return room;
  if (!openBootStore()) return "无法打开启动配置";
  // openBootStore() only works out the path, so whether the store exists is tested here.
  if (!pathExists(bcd_)) {
    logLine("refused: no boot store at " + bcd_);
    return "找不到启动配置 " + bcd_;
  }
  return {};
}

// Can be called again from rollBack(): a filled bcd_ returns at once, which keeps the EFI
// partition from being mounted under a second letter.
bool AgentRun::openBootStore() {
  if (!bcd_.empty()) return true;
  if (plan_.firmware == Firmware::uefi) {
    // Kept in a member because writeBoot() needs the letter and restart() unmounts it.
    esp_ = mountEfiPartition();
    if (!esp_) return false;
    bcd_ = bootStorePath(Firmware::uefi, *esp_);
  } else {
    if (!boot_) return false;
    bcd_ = bootStorePath(Firmware::bios, boot_);
  }
  return true;
}

std::string AgentRun::takeDefault() {
  // Read once: on a resume the default may be this entry already.
  if (progress_.previousDefault.empty()) {
    const auto current = bootManagerDefault(bcd_);
    if (!current) return "无法读取启动配置 " + bcd_;
    // The agent's own entry is not kept as the previous default, or a rollback would point the
    // boot manager back at the agent. With nothing kept, rollBack() leaves the default alone.
    if (!current->empty() && !sameGuid(*current, plan_.entry)) {
      progress_.previousDefault = *current;
      // Saved before the default changes, so a rollback in a later start still knows the old
      // entry.
      if (!save()) return "无法写入进度记录 " + storeFile(agentStateName);
    }
    logLine("boot manager default before the agent: " + (current->empty() ? std::string("none") : *current));
  }
  if (!setBootDefault(bcd_, plan_.entry)) return "无法把本程序的启动项设为默认";
  logLine("boot manager default set to " + plan_.entry);
  return {};
}

std::string AgentRun::keepOldSystemOrFormat() {
  if (plan_.cleanInstall) {
    const std::string format = "format " + driveOf(target_) + " /FS:NTFS /Q /Y /V:Windows";
    if (!runConsoleProgram(format).succeeded()) return "格式化系统分区失败";
    // The marker went with the format; a start after a power cut looks for it again.
    const std::string marker = driveOf(target_) + markerFileName(VolumeRole::target);
    // A failed write is only logged, because this run already holds the letter in target_.
    logLine(writeWholeFile(marker, markerText(token_))
                ? "marker written again after the format: " + marker
                : "could not write the marker again after the format: " + marker);
    return {};
  }
  // A resumed start goes on with the recorded folder instead of choosing a second one.
  if (progress_.oldSystemFolder.empty()) {
    const auto folder = freeOldSystemFolder(target_);
    if (!folder) return "没有可用的 Windows.old 文件夹名";
    // Recorded before the first rename, so a start after a power cut finds what moved.
    progress_.oldSystemFolder = *folder;
    if (!save()) {
      // Nothing has moved yet, and a name left here would make rollBack() try to put the old
      // system back.
      progress_.oldSystemFolder.clear();
      return "无法写入进度记录 " + storeFile(agentStateName);
    }
    logLine("the old system goes into " + driveOf(target_) + *folder);
  }
  return keepOldSystem(target_, progress_.oldSystemFolder);
}

std::string AgentRun::apply() {
  // On a shared volume the image may have moved with the old system, so its path is worked out
  // from the recorded folder. verify() rules this case out for a clean install, so the folder is
  // set.
  const std::string image = store_ == target_ ? imageAfterMove(store_, plan_.image, progress_.oldSystemFolder)
                                              : driveOf(store_) + plan_.image;
  if (!applyImage(image, plan_.index, target_, [this](int p) { showPercent(p); })) return "DISM 释放系统映像失败";
  return {};
}

std::string AgentRun::writeBoot() {
  // esp_ holds a letter here: work() reaches this step only after openBootStore() has succeeded.
  const char system = plan_.firmware == Firmware::uefi ? *esp_ : boot_;
  if (!writeBootFiles(target_, system, plan_.firmware)) return "写入启动文件失败（bcdboot）";
  return {};
}

// The new system starts by itself now: an entry left behind only stays in the menu, and the
// program's stale-entry clean-up cannot run there, so a failure here is logged, not fatal.
void AgentRun::finish() {
  for (const std::string& entry : {plan_.entry, plan_.ramdiskOptions})
    if (!deleteBootEntry(bcd_, entry)) logLine("could not delete the boot entry " + entry);
  // A later start that finds this step recorded restarts at once.
  if (!record(AgentStep::done)) logLine("the last step could not be recorded");
}

bool AgentRun::save() { return saveProgress(storeFile(agentStateName), progress_); }

// The step stays set in progress_ even when the save fails, so the rollback that fail() then
// starts counts this step's work as done.
bool AgentRun::record(AgentStep step) {
  progress_.step = step;
  // The run that completed a step goes on with the next: that is its first start there.
  progress_.attempts = step == AgentStep::done ? 0 : 1;
  const bool saved = save();
  logLine("step " + std::string(stepName(step)) + (saved ? " recorded" : " could not be recorded"));
  return saved;
}

std::string AgentRun::storeFile(std::string_view name) const {
  return driveOf(store_) + std::string(modernFolder) + "\\" + std::string(name);
}

void AgentRun::begin(AgentStage stage) {
  // fail() and refuseBeforeChange() put their mark on the stage named here.
  status_.current = stage;
  status_.marks[static_cast<std::size_t>(stage)] = StageMark::running;
  status_.percent = -1;
  show();
}

void AgentRun::complete(AgentStage stage) {
  status_.marks[static_cast<std::size_t>(stage)] = StageMark::done;
  status_.percent = -1;
  show();
}

void AgentRun::showPercent(int percent) {
  status_.percent = percent;
  show();
}

void AgentRun::show() const {
  // Calling an empty std::function would throw.
  if (setup_.report) setup_.report(status_);
}

// The run keeps a reference to setup, which outlives this temporary.
AgentEnd runAgent(const AgentSetup& setup) { return AgentRun(setup).go(); }

}  // namespace starsail
