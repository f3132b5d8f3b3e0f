/*
 * Logs how a step ended and, for a stop with a notice, shows it.
 */
#include "handoff/step_result.h"

#include "platform/kit/message_box.h"
#include "platform/log.h"

namespace starsail {

bool stopped(const StepResult& step) {
  if (step.ok) {
    if (!step.detail.empty()) logLine(step.detail);
    return false;
  }
  std::string line = "refused: ";
  line += step.notice.empty() ? std::string("(cancelled by the user)") : step.notice;
  if (!step.detail.empty()) line += " (" + step.detail + ")";
  logLine(line);
  // An empty notice marks a stop the user chose, so it is logged without a box.
  if (!step.notice.empty()) kit::showNotice(step.notice);
  return true;
}

}  // namespace starsail
