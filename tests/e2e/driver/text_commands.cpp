/*
 * Changes edit boxes and combo boxes found by layout name. Both commands go through enabledNamed,
 * which waits for the window and then refuses a disabled one, since messages would reach a control
 * that a user could not operate.
 */
#include "text_commands.h"

#include <cstdlib>

#include "window_finder.h"

namespace driver {
namespace {

HWND enabledNamed(const std::string& name) {
  HWND w = waitFor([&] { return firstNamed(name); }, 10);
  return w && IsWindowEnabled(w) ? w : nullptr;
}

}  // namespace

int setText(const Args& a) {
  HWND box = enabledNamed(a.at(1));
  if (!box) return fail("no enabled control named " + a.at(1));
  const std::wstring text = wide(a.at(2));
  DWORD_PTR result = 0;
  // Two failures meet here: no answer within five seconds, and an answer of 0, by which the
  // control refuses the text.
  if (!SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &result) ||
      !result)
    return fail("the text of " + a.at(1) + " was not set");
  return 0;
}

int chooseItem(const Args& a) {
  HWND combo = enabledNamed(a.at(1));
  if (!combo) return fail("no enabled control named " + a.at(1));
  const int item = std::atoi(a.at(2).c_str()) - 1;
  // CB_SETCURSEL returns the index it selected, or -1 when the item is past the end of the list.
  if (item < 0 || SendMessageW(combo, CB_SETCURSEL, WPARAM(item), 0) != item) return fail("no item " + a.at(2));
  // CB_SETCURSEL itself tells the owner nothing; a pick from the list sends CBN_SELCHANGE.
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  return 0;
}

}  // namespace driver
