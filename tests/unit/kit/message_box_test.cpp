// The kit's message box over the headless backend: what reaches the backend and what the caller
// gets back.
#include <gtest/gtest.h>

#include "platform/kit/message_box.h"
#include "tests/fakes/headless_kit.h"

namespace starsail::kit {
namespace {

TEST(MessageBoxTest, ABoxWithoutCaptionsGetsTheDefaultButtonAndOthersKeepTheirs) {
  struct Case {
    std::vector<std::string> buttons, shown;
  } cases[] = {
      {{}, {"确定"}},
      {{"我知道了"}, {"我知道了"}},
      {{"确认重启", "取消"}, {"确认重启", "取消"}},
  };
  for (const Case& c : cases) {
    fake::resetKit();
    MessageBoxRequest box;
    box.title = "温馨提示";
    box.text = "文件名或目录包含汉字！";
    box.buttons = c.buttons;
    // Unanswered, the headless box is closed: the result is the last button's number.
    EXPECT_EQ(messageBox(box), int(c.shown.size()));
    ASSERT_EQ(fake::kit().boxes.size(), 1u);
    EXPECT_EQ(fake::kit().boxes[0].buttons, c.shown);
  }
}

}  // namespace
}  // namespace starsail::kit
