// A message box's countdown is shown on the button it will press when it runs out.
#pragma once
#include <string>
#include <string_view>

namespace starsail::kit {

// Whole seconds shown for a countdown of the given milliseconds: a started second counts.
int countdownSeconds(int milliseconds);
// The confirming button's caption while the countdown runs: "确定 (5)"; the plain caption at 0.
std::string countdownCaption(std::string_view caption, int secondsLeft);

}  // namespace starsail::kit
