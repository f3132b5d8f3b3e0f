// The headless kit backend: properties only. Message boxes and pop-up menus are recorded and
// answered from a script the test sets.
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/message_box.h"

namespace starsail::fake {

struct ShownMenu {
  std::vector<std::string> items;
  int x = 0, y = 0;
  bool atCursor = false;
};

struct Kit {
  std::vector<kit::MessageBoxRequest> boxes;  // every box shown, in order
  // Answers for the next boxes, in order. Without an answer a countdown box times out (1) and
  // any other box is closed (its last button).
  std::deque<int> answers;
  std::vector<ShownMenu> menus;
  std::deque<int> menuChoices;  // item chosen in the next pop-ups; none: the menu is dismissed
  std::vector<std::string> loadedWindows;
  // Every picture given to a control, in order: (control name, picture bytes).
  std::vector<std::pair<std::string, std::string>> pictures;
};

Kit& kit();
void resetKit();

}  // namespace starsail::fake
