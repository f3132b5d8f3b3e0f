// The kit's message box: a skinned modal box with one to three buttons and an optional countdown.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace starsail::kit {

// The standard picture a box shows when the caller gives none.
enum class BoxKind { automatic, info, question, warning, error };

struct MessageBoxRequest {
  std::string smallPicture;  // bytes of the title-bar picture, may be empty
  std::string title;
  std::string picture;       // bytes of the large picture beside the text, may be empty
  std::string text;
  std::vector<std::string> buttons;  // one to three captions; none: the kit's default button
  int countdownMs = 0;               // 0: no countdown
  BoxKind kind = BoxKind::automatic;  // automatic: a question with two buttons, else information
};

// The kind a box shows: its own, or by its buttons when automatic.
BoxKind shownKind(const MessageBoxRequest& request);
// The payload name of a kind's standard picture ("box_info.png", ...).
const char* boxPictureName(BoxKind kind);
// The button of a box whose caller gives no captions of its own.
inline constexpr std::string_view defaultButton = "确定";

// Shows the box modally on the user-interface thread (a worker waits for it) and returns the
// number of the button pressed, 1 for the first. A countdown that runs out returns 1, as
// confirmed; closing the box otherwise returns the last button's number (cancel), and so does a
// box asked for after the program's end (endInteraction), which is not shown.
int messageBox(const MessageBoxRequest& request);

// The program's usual notice: titled "温馨提示", the text, the one button "我知道了".
void showNotice(std::string_view text);
// A box whose countdown confirms it when it runs out; the result is messageBox's.
int countdownBox(std::string title, std::string text, std::vector<std::string> buttons, int countdownMs);

}  // namespace starsail::kit
