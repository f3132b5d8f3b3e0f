// What the tray icon's hook does with each message of the window it hooks.
#include <gtest/gtest.h>

#include <optional>

#include "platform/kit/tray_hook.h"

namespace starsail::kit {
namespace {

// The empty body is enough: the tests read the code from the returned step, and need this function
// only as a non-null routine address.
void routine(int) {}

constexpr unsigned taskbarCreated = 0xC0F1;
constexpr unsigned mouseMove = 0x0200;

// What the hook should decide for one message. An empty code means the routine is not called;
// passOn is separate from it, since destroying the owner gives a code and still goes on to the
// window.
struct HookCase {
  const char* name;
  unsigned message;
  std::intptr_t lParam;
  bool routineSet;
  std::optional<int> code;
  bool passOn;
};

TEST(TrayHook, RoutesTheIconsMessagesToTheRoutineAndEverythingElseOn) {
  // For the icon's own message the code is lParam itself, so 515 in gives 515 out. The shell's
  // message and the destroy message carry lParam 0 and get fixed codes instead.
  const HookCase cases[] = {
      {"left double-click", tray::callbackMessage, 515, true, 515, false},
      {"right button pressed", tray::callbackMessage, 516, true, 516, false},
      {"any mouse message of the icon", tray::callbackMessage, mouseMove, true, int(mouseMove), false},
      {"shell restarted", taskbarCreated, 0, true, tray::shellRestarted, false},
      {"owner destroyed: routine first, then the window", tray::destroyMessage, 0, true, tray::ownerDestroyed, true},
      {"other messages", mouseMove, 0, true, std::nullopt, true},
      {"no routine: the icon's message goes on", tray::callbackMessage, 515, false, std::nullopt, true},
      {"no routine: the shell's message goes on", taskbarCreated, 0, false, std::nullopt, true},
      {"no routine: destroy goes on", tray::destroyMessage, 0, false, std::nullopt, true},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TrayHookProperties properties{0x401000, tray::callbackMessage, taskbarCreated, c.routineSet ? routine : nullptr};
    const TrayHookStep step = trayHookStep(c.message, c.lParam, properties);
    EXPECT_EQ(step.routineCode, c.code);
    EXPECT_EQ(step.passOn, c.passOn);
  }
}

// Properties never written read 0; message 0 (WM_NULL) must not pass for the icon's message.
TEST(TrayHook, UnwrittenMessagePropertiesMatchNothing) {
  // The routine is set here, so a match of message 0 with a zero property would show up as code
  // 515.
  const TrayHookProperties properties{0x401000, 0, 0, routine};
  const TrayHookStep step = trayHookStep(0, 515, properties);
  EXPECT_FALSE(step.routineCode);
  EXPECT_TRUE(step.passOn);
}

}  // namespace
}  // namespace starsail::kit
