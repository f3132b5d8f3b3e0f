/*
 * Runs a download on a thread of its own and keeps the state that callers see. start() launches
 * the thread, which claims the target file, runs a DownloadRun, releases the claim and turns the
 * outcome into a state, going round again if a restart was asked for meanwhile. mutex_ guards the
 * state shared with callers, but is not held while the download runs, while waiting for the claim
 * or while joining the thread.
 */
#include "engine/core/task.h"

#include "engine/core/target_files.h"
#include "engine/core/utf16.h"

namespace starsail::engine {
namespace {

// Made absolute and normalised so that different spellings of a path, such as "d/x/../f" and
// "d/f", meet in the same claim. Without valid target files there is nothing to claim, and the run
// goes ahead unclaimed.
std::optional<std::filesystem::path> claimKeyOf(const TaskRequest& request) {
  const auto files = targetFilesFor(request);
  if (!files) return std::nullopt;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(files->finalFile, error);
  return (error ? files->finalFile : absolute).lexically_normal();
}

}  // namespace

// request_ is declared before claimKey_ and fileName_, so it is already filled when they read it;
// the parameter itself has been moved from.
Task::Task(TaskRequest request, Settings settings, TargetClaims& claims, ThreadReaper& reaper)
    : request_(std::move(request)),
      settings_(settings),
      claims_(claims),
      reaper_(reaper),
      claimKey_(claimKeyOf(request_)),
      fileName_(request_.fileName) {}

Task::~Task() { shutdown(); }

bool Task::start() {
  std::thread finished;
  {
    std::lock_guard lock(mutex_);
    if (deleted_) return false;
    if (complete_ || state_ == XL_STAT_STARTING) return true;
    if (state_ == XL_STAT_STOPPING) {
      // The old run is still winding down; runUntilDone() sees the flag when it ends and goes
      // round again on the same thread.
      runAgain_ = true;
      return true;
    }
    // Taken under the lock but joined outside it, since runThread() needs mutex_ for its last
    // step.
    finished = std::move(thread_);
  }
  if (finished.joinable()) finished.join();  // its run is over; the thread is only ending
  std::lock_guard lock(mutex_);
  state_ = XL_STAT_STARTING;
  failCode_ = FailCode::none;
  stopWanted_ = false;
  thread_ = std::thread(&Task::runThread, this);
  return true;
}

void Task::requestStop() {
  // A stop also cancels a restart that is still waiting for the previous stop to finish.
  runAgain_ = false;
  if (!running()) return;
  state_ = XL_STAT_STOPPING;
  stopWanted_ = true;
  if (run_) run_->stop();
  // Comes after stopWanted_ is set, so that a thread waiting in acquire() finds it true when it
  // checks again.
  claims_.wake();
}

void Task::stop() {
  std::lock_guard lock(mutex_);
  requestStop();
}

void Task::remove() {
  std::lock_guard lock(mutex_);
  deleted_ = true;
  if (running()) {
    requestStop();
  } else {
    state_ = XL_STAT_CANCELLED;
    failCode_ = FailCode::none;
  }
}

void Task::shutdown() {
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    requestStop();
    thread = std::move(thread_);
  }
  if (thread.joinable()) thread.join();
}

void Task::runThread() {
  runUntilDone();
  // Done: the thread goes to be joined now, unless start() or shutdown() has taken it already.
  std::lock_guard lock(mutex_);
  // The ids differ once another call has moved thread_ out; that call then does the joining.
  if (thread_.get_id() == std::this_thread::get_id()) reaper_.adopt(std::move(thread_));
}

void Task::runUntilDone() {
  for (;;) {
    // This outcome stands when acquire() gives up, so a task stopped while waiting for its target
    // ends as paused.
    RunOutcome outcome{RunEnd::stopped, FailCode::none, {}};
    const bool claimed = !claimKey_ || claims_.acquire(*claimKey_, [this] { stop(); }, [this] { return stopWanted_.load(); });
    if (claimed) {
      {
        DownloadRun run(request_, settings_, progress_);
        {
          std::lock_guard lock(mutex_);
          run_ = &run;
          // Catches a stop that came before run_ was set; a later one reaches the run through
          // run_.
          if (stopWanted_) run.stop();
        }
        outcome = run.run();
        std::lock_guard lock(mutex_);
        run_ = nullptr;
      }  // the run's files are closed before another task may take the target
      if (claimKey_) claims_.release(*claimKey_);
    }

    std::lock_guard lock(mutex_);
    stopWanted_ = false;
    // Deletion outranks the outcome: even a run that completed ends as cancelled here.
    if (deleted_) {
      state_ = XL_STAT_CANCELLED;
      failCode_ = FailCode::none;
      return;
    }
    switch (outcome.end) {
      case RunEnd::complete:
        complete_ = true;
        state_ = XL_STAT_COMPLETE;
        fileName_ = utf8FromPath(outcome.finalFile.filename());
        sha256_ = outcome.sha256.value_or(std::string());
        return;
      case RunEnd::failed:
        state_ = XL_STAT_CANCELLED;
        failCode_ = outcome.failCode;
        return;
      case RunEnd::stopped:
        state_ = XL_STAT_PAUSED;
        if (!runAgain_) return;
        runAgain_ = false;
        state_ = XL_STAT_STARTING;
        break;
    }
  }
}

TaskSnapshot Task::snapshot() const {
  std::lock_guard lock(mutex_);
  TaskSnapshot snapshot;
  snapshot.progress = progress_.view();
  snapshot.state = state_;
  if (state_ == XL_STAT_STARTING && snapshot.progress.confirmed) snapshot.state = XL_STAT_DOWNLOADING;
  // The last run's speed and transfer count would otherwise linger on a task that is no longer
  // running.
  if (!running()) {
    snapshot.progress.bytesPerSecond = 0;
    snapshot.progress.transferring = 0;
  }
  snapshot.failCode = failCode_;
  snapshot.fileName = fileName_;
  snapshot.sha256 = sha256_;
  snapshot.fraction = fractionDone(snapshot.progress.done, snapshot.progress.totalSize, complete_);
  return snapshot;
}

}  // namespace starsail::engine
