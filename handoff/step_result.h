// What one step of a hand-off did: went through, with what it staged, or stopped, with the
// notice the user sees and the reason for the log. Every step reports in this form, and one
// routine turns a stop into its notice, so the reinstall, the restore and the backup share the
// steps without repeating their messages.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

struct StepResult {
  bool ok = true;
  std::string notice;  // when stopped: what the user is told (empty: the user already knows)
  std::string detail;       // what was staged, or why the step stopped, for the log

  static StepResult done(std::string detail = {}) { return {true, {}, std::move(detail)}; }
  static StepResult refused(std::string_view notice, std::string detail = {}) {
    return {false, std::string(notice), std::move(detail)};
  }
  explicit operator bool() const { return ok; }
};

// When the step stopped: writes the stop and its reason to the log and shows the notice; true
// then. A step that went through writes what it staged to the log and returns false.
bool stopped(const StepResult& step);

// The same for a procedure's last word: reports the step as stopped() does and hands it back.
inline StepResult reported(StepResult step) {
  stopped(step);
  return step;
}

}  // namespace starsail
