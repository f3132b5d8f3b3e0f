/*
 * Shows a text in a message box with a fixed title and one button.
 */
#include "handoff/notice.h"

#include <string>

#include "platform/kit/message_box.h"

namespace starsail {

void showNotice(std::string_view text) {
  kit::MessageBoxRequest box;
  box.title = "温馨提示";
  box.text = std::string(text);
  box.buttons = {"我知道了"};
  kit::messageBox(box);
}

}  // namespace starsail
