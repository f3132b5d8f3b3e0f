#include "platform/kit/message_box.h"

#include "platform/kit/backend.h"

namespace starsail::kit {

int messageBox(const MessageBoxRequest& request) {
  // A box without a button could not be closed.
  MessageBoxRequest shown = request;
  if (shown.buttons.empty()) shown.buttons = {std::string(defaultButton)};
  int result = 0;
  backend::runOnUiThread([&] { result = backend::messageBox(shown); });
  return result;
}

void showNotice(std::string_view text) {
  MessageBoxRequest box;
  box.title = "温馨提示";
  box.text = std::string(text);
  box.buttons = {"我知道了"};
  messageBox(box);
}

}  // namespace starsail::kit
