#include "handoff/one_at_a_time.h"

#include <mutex>

#include "platform/log.h"

namespace starsail {
namespace {

// Hand-offs run on the user-interface thread; the lock only keeps a reader on another thread
// from seeing half a name.
std::mutex claimLock;
bool claimed = false;
std::string& holderName() {
  static std::string name;
  return name;
}

}  // namespace

HandOffClaim::HandOffClaim(std::string_view what) : what_(what) {
  {
    std::lock_guard guard(claimLock);
    if (!claimed) {
      claimed = true;
      holderName() = what_;
      held_ = true;
      return;
    }
    holder_ = holderName();
  }
  logLine("hand-off \"" + what_ + "\" not started: \"" + holder_ + "\" is in progress");
}

HandOffClaim::~HandOffClaim() {
  if (!held_) return;
  std::lock_guard guard(claimLock);
  claimed = false;
  holderName().clear();
}

StepResult HandOffClaim::refusal() const {
  return StepResult::refused(handOffBusyNotice, "\"" + holder_ + "\" is in progress");
}

bool handOffInProgress() {
  std::lock_guard guard(claimLock);
  return claimed;
}

std::string handOffHolder() {
  std::lock_guard guard(claimLock);
  return holderName();
}

}  // namespace starsail
