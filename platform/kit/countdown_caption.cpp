/*
 * Rounds the time left up to whole seconds, so 4001 ms counts as 5, and appends that number to a
 * caption.
 */
#include "platform/kit/countdown_caption.h"

namespace starsail::kit {

int countdownSeconds(int milliseconds) { return milliseconds > 0 ? (milliseconds + 999) / 1000 : 0; }

std::string countdownCaption(std::string_view caption, int secondsLeft) {
  std::string text(caption);
  if (secondsLeft > 0) text += " (" + std::to_string(secondsLeft) + ")";
  return text;
}

}  // namespace starsail::kit
