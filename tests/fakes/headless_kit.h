// The headless kit backend: properties only. Message boxes and pop-up menus are recorded and
// answered from a script the test sets.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/message_box.h"
#include "platform/kit/notify_record.h"
#include "platform/kit/tray_backend.h"

namespace starsail::fake {

struct ShownMenu {
  std::vector<std::string> items;
  int x = 0, y = 0;
  bool atCursor = false;
};

// What the program asked of the notification area.
struct ShellNotice {
  kit::tray_backend::ShellOperation operation;
  kit::NotifyRecord record;
};

// The procedures a headless window can have: its own, or the tray icon's hook in front of it.
inline constexpr kit::NativeHandle ownProcedure = 1;
inline constexpr kit::NativeHandle trayHookProcedure = 2;
inline constexpr unsigned taskbarCreatedMessage = 0xC0F1;  // as the system registers it

// A loaded window as the system sees it (by the handle its model gives).
struct HeadlessWindow {
  kit::NativeHandle procedure = ownProcedure;
  std::map<std::string, std::uintptr_t> properties;
  std::vector<unsigned> ownMessages;  // the messages that reached the window's own procedure
};

struct Kit {
  std::vector<kit::MessageBoxRequest> boxes;  // every box shown, in order
  // Answers for the next boxes, in order. Without an answer a countdown box times out (1) and
  // any other box is closed (its last button).
  std::deque<int> answers;
  // Runs while each box is up, before it is answered, as a modal loop goes on running the
  // window's timer and the routines workers hand over (a test ticks the download timer here).
  std::function<void(const kit::MessageBoxRequest&)> whileShown;
  std::vector<ShownMenu> menus;
  std::deque<int> menuChoices;  // item chosen in the next pop-ups; none: the menu is dismissed
  std::vector<std::string> loadedWindows;
  // Every picture given to a control, in order: (control name, picture bytes).
  std::vector<std::pair<std::string, std::string>> pictures;

  // What the user does in a modal window once it is up, by the window's name; the load returns
  // after it. A window without a script returns at once, as if closed unanswered.
  std::map<std::string, std::function<void()>> modalScripts;

  bool shellTakesIcons = true;  // false: the notification area refuses every icon
  std::vector<ShellNotice> shellNotices;
  std::map<kit::NativeHandle, HeadlessWindow> windows;
  std::set<kit::NativeHandle> liveIcons;  // icons created and not yet destroyed
  bool interactionEnded = false;          // the program's end: boxes and windows are not shown
};

Kit& kit();
void resetKit();

// Delivers a message to a loaded window as the system would: through the tray hook when it
// is in place, then to the window's own procedure unless the hook answered it.
void sendWindowMessage(kit::NativeHandle window, unsigned message, std::intptr_t lParam = 0);

}  // namespace starsail::fake
