/*
 * Fills in a request, settles the cases that need no box, and runs the backend's modal box on the
 * user-interface thread. The notice and countdown helpers only build a request and pass it on.
 */
#include "platform/kit/message_box.h"

#include "platform/kit/backend.h"

namespace starsail::kit {

int messageBox(const MessageBoxRequest& request) {
  // A box without a button could not be closed.
  MessageBoxRequest shown = request;
  if (shown.buttons.empty()) shown.buttons = {std::string(defaultButton)};
  // Counted after the default button is added, so a request without buttons gives 1 here, not 0.
  const int closed = int(shown.buttons.size());
  if (backend::interactionEnded()) return closed;
  int result = 0;
  // The lambda writes to locals of this call by reference, so it must have finished before the
  // function returns.
  backend::runOnUiThread([&] { result = backend::messageBox(shown); });
  return result;
}

BoxKind shownKind(const MessageBoxRequest& request) {
  if (request.kind != BoxKind::automatic) return request.kind;
  return request.buttons.size() >= 2 ? BoxKind::question : BoxKind::info;
}

const char* boxPictureName(BoxKind kind) {
  switch (kind) {
    case BoxKind::question: return "box_question.png";
    case BoxKind::warning: return "box_warning.png";
    case BoxKind::error: return "box_error.png";
    // An automatic kind also lands here, so resolve it with shownKind first.
    default: return "box_info.png";
  }
}

void showNotice(std::string_view text) {
  MessageBoxRequest box;
  box.title = "温馨提示";
  box.text = std::string(text);
  box.buttons = {"我知道了"};
  messageBox(box);
}

int countdownBox(std::string title, std::string text, std::vector<std::string> buttons, int countdownMs) {
  MessageBoxRequest box;
  box.title = std::move(title);
  box.text = std::move(text);
  box.buttons = std::move(buttons);
  box.countdownMs = countdownMs;
  return messageBox(box);
}

}  // namespace starsail::kit
