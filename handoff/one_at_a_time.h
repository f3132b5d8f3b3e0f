// One hand-off at a time. A reinstall, a restore or a backup asks its question in a modal box,
// and while a box is up the window goes on running the download timer and the answers of
// workers: without a guard a download that completes during the backup's countdown would open
// the reinstall's countdown on top, and both could stage. The hand-off that runs holds the
// claim; any other is refused until it has ended.
#pragma once
#include <string>
#include <string_view>

#include "handoff/step_result.h"

namespace starsail {

inline constexpr std::string_view handOffBusyNotice = "另一项系统重装、还原或备份操作正在进行，请等待其结束后再试！";

// Held for the life of one hand-off (restoreImage, backupPartition). A claim made while another
// is held is not held: it writes a log line naming both and hands back the refusal.
class HandOffClaim {
 public:
  explicit HandOffClaim(std::string_view what);
  ~HandOffClaim();
  HandOffClaim(const HandOffClaim&) = delete;
  HandOffClaim& operator=(const HandOffClaim&) = delete;

  explicit operator bool() const { return held_; }
  // The stop a refused claim reports: the notice, and the hand-off that holds the claim.
  StepResult refusal() const;

 private:
  bool held_ = false;
  std::string what_;
  std::string holder_;  // when refused: the hand-off that held the claim
};

// True while a hand-off holds the claim; the name of that hand-off, or empty.
bool handOffInProgress();
std::string handOffHolder();

}  // namespace starsail
