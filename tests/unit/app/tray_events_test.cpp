// mainWindow's notification-area icon: added by the preparation, its mouse events, the shell's
// restart, and the exit question.
#include <cstring>
#include <string>
#include <vector>

#include "app/tray_handlers.h"
#include "platform/kit/events.h"
#include "platform/kit/tray_hook.h"
#include "tests/unit/app/running_program.h"

namespace starsail::test {
namespace {

using Operation = kit::tray_backend::ShellOperation;
using Texts = std::vector<std::string>;

// Each test calls start() itself, so it can first change how the fake shell behaves. After that
// the tests act through the three helpers and read the results from the window, the fake kit and
// appState().trayIcon.
class TrayEventsTest : public RunningProgram {
 protected:
  // Only the caption button's event is fired; the program's own handler then chooses between
  // hiding the window and leaving it in the taskbar.
  void minimise() { w.窗口EX1.fire(kit::event::itemClick, kit::event::captionMinimise); }
  // The mouse code travels in lParam of the icon's callback message, so it passes through the hook
  // on the window.
  void trayMouse(int code) { send(kit::tray::callbackMessage, code); }
  // This refers to the kit's live list: a later call sees new entries, and an element kept across
  // an add or remove must be copied.
  const std::vector<fake::ShellNotice>& notices() { return fake::kit().shellNotices; }
};

TEST_F(TrayEventsTest, ThePreparationAddsTheProgramIconWithItsNameAndHooksTheWindow) {
  start();
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].operation, Operation::add);
  const kit::NotifyRecord& added = notices()[0].record;
  EXPECT_EQ(kit::handleOfField(added.window), w.window.handle());
  EXPECT_EQ(kit::recordText(added.tip, sizeof added.tip), "星帆一键重装系统");
  // Comparing the whole set proves that one icon handle is alive and that it is the one handed to
  // the shell.
  EXPECT_EQ(fake::kit().liveIcons, std::set<kit::NativeHandle>{kit::handleOfField(added.icon)});
  EXPECT_TRUE(appState().trayIcon.shown());
  const auto& properties = fake::kit().windows.at(w.window.handle()).properties;
  // The hook finds its handler through this window property, which holds the function's address as
  // an integer.
  EXPECT_EQ(properties.at("Exec Event"), reinterpret_cast<std::uintptr_t>(&onTrayEvent));
}

TEST_F(TrayEventsTest, MinimiseHidesTheWindowAndADoubleClickOnTheIconShowsIt) {
  start();
  minimise();
  EXPECT_FALSE(w.window.visible());
  EXPECT_FALSE(w.window.minimised());
  // None of these codes may show the window or open a menu, so both are checked before the double
  // click.
  for (int ignored : {0x0200, 0x0202, 517, kit::tray::ownerDestroyed}) trayMouse(ignored);
  EXPECT_FALSE(w.window.visible());
  EXPECT_TRUE(fake::kit().menus.empty());
  trayMouse(kit::tray::leftDoubleClick);
  EXPECT_TRUE(w.window.visible());
}

TEST_F(TrayEventsTest, ARightClickWhileHiddenShowsTrayMenuAndMainBringsTheWindowBack) {
  start();
  minimise();
  // The choice is queued before the click because the menu is answered while the message is
  // handled. Choices count from 1, so 3 is the third text in the list checked below.
  fake::kit().menuChoices = {3};  // 主界面
  trayMouse(kit::tray::rightButtonDown);
  ASSERT_EQ(fake::kit().menus.size(), 1u);
  EXPECT_TRUE(fake::kit().menus[0].atCursor);
  EXPECT_EQ(fake::kit().menus[0].items, (Texts{"官方网址", "退出", "主界面"}));
  EXPECT_TRUE(w.window.visible());
}

TEST_F(TrayEventsTest, TheExitQuestionCancelledKeepsProgramAndIconConfirmedRemovesBoth) {
  start();
  // Answers are button numbers counted from 1: here 2 cancels and 1, further down, confirms.
  fake::kit().answers = {2};
  w.窗口EX1.fire(kit::event::itemClick, kit::event::captionClose);
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_TRUE(w.window.loaded());
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_TRUE(appState().trayIcon.shown());
  minimise();
  trayMouse(kit::tray::leftDoubleClick);  // still hooked
  EXPECT_TRUE(w.window.visible());

  fake::kit().answers = {1};
  // Copied by value, since the removal appends to the list and may move its elements.
  const kit::NotifyRecord added = notices()[0].record;
  w.窗口EX1.fire(kit::event::itemClick, kit::event::captionClose);
  EXPECT_FALSE(w.window.loaded());
  ASSERT_EQ(notices().size(), 2u);
  EXPECT_EQ(notices()[1].operation, Operation::remove);
  // A byte-for-byte match means the icon is removed with the same record that added it.
  EXPECT_EQ(std::memcmp(&notices()[1].record, &added, sizeof added), 0);
}

TEST_F(TrayEventsTest, ARestartedShellGetsTheIconBack) {
  start();
  send(fake::taskbarCreatedMessage);
  ASSERT_EQ(notices().size(), 2u);
  EXPECT_EQ(notices()[1].operation, Operation::add);
  EXPECT_EQ(kit::recordText(notices()[1].record.tip, 128), "星帆一键重装系统");
  // The icon must stay tied to the same window, or its mouse events would no longer arrive there.
  EXPECT_EQ(notices()[1].record.window, notices()[0].record.window);
  // The icon made for the first shell is freed with the new one in its place.
  EXPECT_EQ(fake::kit().liveIcons, std::set<kit::NativeHandle>{kit::handleOfField(notices()[1].record.icon)});
  EXPECT_TRUE(appState().trayIcon.shown());
}

TEST_F(TrayEventsTest, WithoutTheIconMinimiseKeepsTheWindowInTheTaskbarUntilTheIconComes) {
  // Set before start(), because the preparation already tries to add the icon.
  fake::kit().shellTakesIcons = false;
  start();
  EXPECT_FALSE(appState().trayIcon.shown());
  minimise();
  EXPECT_TRUE(w.window.visible());
  EXPECT_TRUE(w.window.minimised());

  fake::kit().shellTakesIcons = true;
  send(fake::taskbarCreatedMessage);
  EXPECT_TRUE(appState().trayIcon.shown());
  // The window is still minimised from before the icon came, so the double click has to restore it
  // as well as show it.
  trayMouse(kit::tray::leftDoubleClick);
  EXPECT_TRUE(w.window.visible());
  EXPECT_FALSE(w.window.minimised());
  minimise();
  EXPECT_FALSE(w.window.visible());
}

TEST_F(TrayEventsTest, AHiddenWindowComesBackWhenTheRestartedShellTakesNoIcon) {
  start();
  fake::kit().shellTakesIcons = false;
  send(fake::taskbarCreatedMessage);  // while shown, the window stays as it is
  EXPECT_TRUE(w.window.visible());
  EXPECT_FALSE(appState().trayIcon.shown());

  fake::kit().shellTakesIcons = true;
  send(fake::taskbarCreatedMessage);
  // With the icon back, minimising hides the window completely. If the next add then failed and
  // the window stayed hidden, the user would have neither an icon nor a taskbar button to reach it
  // by.
  minimise();
  ASSERT_FALSE(w.window.visible());
  fake::kit().shellTakesIcons = false;
  send(fake::taskbarCreatedMessage);
  EXPECT_TRUE(w.window.visible());
  EXPECT_FALSE(w.window.minimised());
}

}  // namespace
}  // namespace starsail::test
