/*
 * Builds the reinstall question and asks it in a countdown box.
 */
#include "handoff/reinstall_confirmation.h"

#include "platform/kit/message_box.h"

namespace starsail {

int askReinstallConfirmation(std::string text, std::vector<std::string> buttons) {
  return kit::countdownBox("确认倒计时：", std::move(text), std::move(buttons), 15000);
}

bool confirmReinstall(std::string_view note) {
  std::string text(reinstallQuestion);
  if (!note.empty()) text.append("\r\n").append(note);
  const std::vector<std::string> buttons{std::string(confirmButton), std::string(cancelButton)};
  // Cancel is second in the list, hence 2. Any other answer counts as confirmed, so reordering the
  // buttons means changing this number.
  return askReinstallConfirmation(std::move(text), buttons) != 2;
}

}  // namespace starsail
