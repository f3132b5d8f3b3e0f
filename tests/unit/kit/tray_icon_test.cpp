// TrayIcon on the headless kit: the record it hands the shell, the hook on its owner window, and
// the icons it owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/kit/tray_icon.h"
#include "platform/kit/window.h"
#include "platform/payload.h"
#include "tests/fakes/headless_kit.h"

namespace starsail::kit {
namespace {

using Operation = tray_backend::ShellOperation;

constexpr const char* tooltip = "星帆一键重装系统";
constexpr unsigned mouseMove = 0x0200;

// What the event routine received: the code, and whether the window's own procedure had seen
// WM_DESTROY by then.
struct Event {
  int code;
  bool destroySeen;
  bool operator==(const Event&) const = default;
};
// Global because the event routine is a plain function taking only the code, so it cannot reach
// the fixture. SetUp empties it for each test.
std::vector<Event> events;
// The window recordEvent looks up. SetUp sets it after loading the owner, as the handle is known
// only then.
NativeHandle eventWindow = 0;

// Notes each code together with the state of the window at that moment, which lets a test check
// order and not just arrival. The window is searched with find, so a handle the kit does not hold
// leaves destroySeen false instead of throwing.
void recordEvent(int code) {
  bool destroySeen = false;
  if (auto it = fake::kit().windows.find(eventWindow); it != fake::kit().windows.end())
    destroySeen = std::ranges::count(it->second.ownMessages, tray::destroyMessage) > 0;
  events.push_back({code, destroySeen});
}

// Reads four bytes, lowest first, from a copy of the record, so the checks hold the layout to byte
// offsets and not to field names. Bytes E8 01 00 00 at offset 0 give 488. The offset may be at
// most the record's size less 4.
std::uint32_t le32At(const NotifyRecord& record, std::size_t offset) {
  unsigned char bytes[sizeof record];
  std::memcpy(bytes, &record, sizeof record);
  return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 | std::uint32_t(bytes[offset + 2]) << 16 |
         std::uint32_t(bytes[offset + 3]) << 24;
}

class TrayIconTest : public ::testing::Test {
 protected:
  // The kit is reset before the owner loads, so the window is created in the fresh kit and its
  // handle can be looked up there.
  void SetUp() override {
    fake::resetKit();
    events.clear();
    owner.load(false);
    eventWindow = owner.handle();
  }
  // Also runs after the test that destroys the owner itself, so there destroy is called a second
  // time.
  void TearDown() override { owner.destroy(); }

  // Uses at, which throws when the kit has no entry for the owner's handle; it is meant for tests
  // whose owner still exists.
  fake::HeadlessWindow& ownerSeen() { return fake::kit().windows.at(owner.handle()); }
  const std::vector<fake::ShellNotice>& notices() { return fake::kit().shellNotices; }
  void send(unsigned message, std::intptr_t lParam = 0) { fake::sendWindowMessage(owner.handle(), message, lParam); }

  WindowModel owner{WindowSpec{"owner", "owner", 0, 0, 100, 100}, std::span<const ControlSpec>()};
  const std::string_view programIcon = payload("starsail.ico");
};

TEST_F(TrayIconTest, AddHandsTheShellTheVersion2RecordByteForByte) {
  TrayIcon icon;
  ASSERT_TRUE(icon.add(owner.handle(), programIcon, tooltip));
  EXPECT_TRUE(icon.shown());
  EXPECT_EQ(icon.ownerWindow(), owner.handle());
  // An assertion that ends the test, because the next lines index into the notices.
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].operation, Operation::add);
  const NotifyRecord& sent = notices()[0].record;
  // What the shell got and what the icon keeps must agree in every byte, padding included.
  EXPECT_EQ(std::memcmp(&sent, &icon.notifyData(), sizeof sent), 0);

  EXPECT_EQ(le32At(sent, 0), 488u);
  EXPECT_EQ(le32At(sent, 4), std::uint32_t(owner.handle()));
  EXPECT_EQ(le32At(sent, 8), 1u);
  EXPECT_EQ(le32At(sent, 12), 7u);  // message, icon, tip
  // 0x2DA5 is 11685, the same number the hook test below finds in the CallbackMessage property.
  // The two must agree, or the hook would not recognise the messages the shell sends for the icon.
  EXPECT_EQ(le32At(sent, 16), 0x2DA5u);
  const NativeHandle iconHandle = le32At(sent, 20);
  EXPECT_TRUE(fake::kit().liveIcons.count(iconHandle));
  const char* bytes = reinterpret_cast<const char*>(&sent);
  EXPECT_EQ(std::string(bytes + 24, std::strlen(tooltip)), tooltip);
  // The tip's text starts at offset 24. Everything behind it up to the record's end at 488 must be
  // zero, so leftover memory never reaches the shell. The length comes from strlen, which counts
  // bytes, not characters.
  EXPECT_TRUE(std::all_of(bytes + 24 + std::strlen(tooltip), bytes + 488, [](char b) { return b == 0; }));
}

TEST_F(TrayIconTest, AddWithoutUsableIconBytesTakesTheWindowsOwnIcon) {
  TrayIcon icon;
  // Bytes that hold no icon do not make add fail; the record then carries the window's icon, which
  // is 0 here, and no icon is created that would need freeing.
  ASSERT_TRUE(icon.add(owner.handle(), "no icon file", tooltip));
  EXPECT_EQ(icon.notifyData().icon, 0);  // the headless window has no small icon
  EXPECT_TRUE(fake::kit().liveIcons.empty());
}

TEST_F(TrayIconTest, WhatIsNoWindowGetsNoIconAndNoHook) {
  // Two kinds of wrong handle: zero, and a nonzero number that belongs to no window in the kit.
  for (NativeHandle notAWindow : {NativeHandle(0), owner.handle() + 1}) {
    TrayIcon icon;
    EXPECT_FALSE(icon.add(notAWindow, programIcon, tooltip));
    EXPECT_EQ(icon.ownerWindow(), 0u);
    // Asking for the hook after a failed add must do nothing, since no owner was taken. The checks
    // after the loop make sure the real window was not touched either.
    icon.setEventRoutine(recordEvent, true);
    EXPECT_EQ(icon.previousWindowProc(), 0u);
  }
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(ownerSeen().procedure, fake::ownProcedure);
  EXPECT_TRUE(ownerSeen().properties.empty());
}

TEST_F(TrayIconTest, AShellThatRefusesTheIconStillLeavesTheWindowToHook) {
  // The shell refuses, so add returns false, yet the owner is kept. The hook can then still report
  // a restart of the shell, which is when a program gets another chance to add its icon.
  fake::kit().shellTakesIcons = false;
  TrayIcon icon;
  EXPECT_FALSE(icon.add(owner.handle(), programIcon, tooltip));
  EXPECT_FALSE(icon.shown());
  icon.setEventRoutine(recordEvent, true);
  send(icon.taskbarCreatedMessage());
  EXPECT_EQ(events, (std::vector<Event>{{tray::shellRestarted, false}}));
}

TEST_F(TrayIconTest, TheHookKeepsItsStateInTheWindowsPropertiesAndAnswersTheIconsMessages) {
  TrayIcon icon;
  ASSERT_TRUE(icon.add(owner.handle(), programIcon, tooltip));
  icon.setEventRoutine(recordEvent, true);
  EXPECT_EQ(icon.previousWindowProc(), fake::ownProcedure);
  EXPECT_EQ(ownerSeen().procedure, fake::trayHookProcedure);
  auto& properties = ownerSeen().properties;
  // The window's former procedure, where messages the hook does not keep have to go.
  EXPECT_EQ(properties.at("WinProc"), fake::ownProcedure);
  EXPECT_EQ(properties.at("CallbackMessage"), 11685u);
  EXPECT_EQ(properties.at("TaskbarCreatedMessage"), fake::taskbarCreatedMessage);
  EXPECT_EQ(icon.taskbarCreatedMessage(), fake::taskbarCreatedMessage);
  EXPECT_EQ(properties.at("Exec Event"), reinterpret_cast<std::uintptr_t>(recordEvent));

  send(tray::callbackMessage, 515);
  send(tray::callbackMessage, 516);
  send(fake::taskbarCreatedMessage);
  send(mouseMove);
  // The three messages meant for the icon reach the routine in the order sent. The mouse move is
  // missing here and is the only message in ownMessages, so nothing is delivered to both sides.
  EXPECT_EQ(events, (std::vector<Event>{{515, false}, {516, false}, {1120, false}}));
  EXPECT_EQ(ownerSeen().ownMessages, std::vector<unsigned>{mouseMove});
}

TEST_F(TrayIconTest, DestroyingTheOwnerReaches1130BeforeTheWindowsOwnHandling) {
  TrayIcon icon;
  icon.add(owner.handle(), programIcon, tooltip);
  icon.setEventRoutine(recordEvent, true);
  owner.destroy();
  // The false is the point of the test: when the routine ran, the window's own procedure had not
  // yet recorded the destroy message.
  EXPECT_EQ(events, (std::vector<Event>{{tray::ownerDestroyed, false}}));
  EXPECT_TRUE(notices().size() == 1);  // destroying the window does not remove the icon
}

TEST_F(TrayIconTest, RemoveGivesTheWindowItsProcedureBackAndDeletesTheIcon) {
  TrayIcon icon;
  icon.add(owner.handle(), programIcon, tooltip);
  icon.setEventRoutine(recordEvent, true);
  // A copy, not a reference, because remove may change the icon's record, and the shell must be
  // told to delete with the record as it was before.
  const NotifyRecord added = icon.notifyData();
  ASSERT_TRUE(icon.remove());
  EXPECT_FALSE(icon.shown());
  EXPECT_EQ(icon.ownerWindow(), 0u);
  EXPECT_EQ(icon.previousWindowProc(), 0u);
  EXPECT_EQ(ownerSeen().procedure, fake::ownProcedure);
  EXPECT_EQ(ownerSeen().properties.count("WinProc"), 1u);  // the properties stay
  ASSERT_EQ(notices().size(), 2u);
  EXPECT_EQ(notices()[1].operation, Operation::remove);
  EXPECT_EQ(std::memcmp(&notices()[1].record, &added, sizeof added), 0);

  // With the procedure given back, the properties left behind have no effect: the icon's message
  // goes straight to the window and the routine stays silent.
  send(tray::callbackMessage, 515);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ownerSeen().ownMessages, std::vector<unsigned>{tray::callbackMessage});
}

TEST_F(TrayIconTest, HookedTwiceTheWindowsOwnProcedureStaysTheOneBehindTheHook) {
  TrayIcon icon;
  icon.add(owner.handle(), programIcon, tooltip);
  icon.setEventRoutine(recordEvent, true);
  // The window's current procedure is now the hook itself. Were that stored as the previous one,
  // the hook would pass messages on to itself without end, so the first stored procedure has to
  // stay.
  icon.setEventRoutine(recordEvent, true);
  EXPECT_EQ(icon.previousWindowProc(), fake::ownProcedure);
  EXPECT_EQ(ownerSeen().properties.at("WinProc"), fake::ownProcedure);
  send(mouseMove);
  EXPECT_EQ(ownerSeen().ownMessages, std::vector<unsigned>{mouseMove});

  // Not enabled: the routine's property goes, and the icon's messages reach the window.
  icon.setEventRoutine(recordEvent, false);
  EXPECT_EQ(ownerSeen().properties.count("Exec Event"), 0u);
  send(tray::callbackMessage, 515);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ownerSeen().ownMessages, (std::vector<unsigned>{mouseMove, tray::callbackMessage}));
}

TEST_F(TrayIconTest, TooltipAndBalloonModifyTheIcon) {
  TrayIcon icon;
  icon.add(owner.handle(), programIcon, tooltip);
  ASSERT_TRUE(icon.setTooltip("正在下载"));
  ASSERT_TRUE(icon.showBalloon("星帆", "下载完成", 1));
  // One notice for add, one for the tooltip and one for the balloon, in that order; the indexes
  // below rely on it.
  ASSERT_EQ(notices().size(), 3u);
  const NotifyRecord& tip = notices()[1].record;
  EXPECT_EQ(notices()[1].operation, Operation::modify);
  EXPECT_EQ(tip.flags, 7);
  EXPECT_EQ(recordText(tip.tip, sizeof tip.tip), "正在下载");
  const NotifyRecord& balloon = notices()[2].record;
  EXPECT_EQ(notices()[2].operation, Operation::modify);
  // Only the balloon flag is set, in place of the 7 that add and setTooltip send. The record still
  // carries the icon's handle, as the last check shows.
  EXPECT_EQ(balloon.flags, 16);
  EXPECT_EQ(recordText(balloon.infoTitle, sizeof balloon.infoTitle), "星帆");
  EXPECT_EQ(recordText(balloon.info, sizeof balloon.info), "下载完成");
  EXPECT_EQ(balloon.infoFlags, 1);
  EXPECT_EQ(balloon.icon, icon.notifyData().icon);
}

TEST_F(TrayIconTest, SetIconTakesOnlyBytesThatGiveAnIconAndFreesTheOldOne) {
  TrayIcon icon;
  icon.add(owner.handle(), programIcon, tooltip);
  const std::int32_t first = icon.notifyData().icon;
  // Bytes that give no icon must leave everything as it was: no notice to the shell, and the old
  // handle stays in the record.
  EXPECT_FALSE(icon.setIcon("not an icon"));
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_EQ(icon.notifyData().icon, first);

  ASSERT_TRUE(icon.setIcon(programIcon));
  ASSERT_EQ(notices().size(), 2u);
  EXPECT_EQ(notices()[1].record.flags, 7);
  EXPECT_NE(icon.notifyData().icon, first);
  // Comparing the whole set proves both halves at once: the new icon is alive and the old one has
  // been destroyed.
  EXPECT_EQ(fake::kit().liveIcons, std::set<NativeHandle>{handleOfField(icon.notifyData().icon)});
}

TEST_F(TrayIconTest, IconFromBytesGivesTheEntrysSizeAndAnIconOnlyForAnImage) {
  // Starting at -1 makes it visible that the call writes both sizes.
  int width = -1, height = -1;
  OwnedIcon made = TrayIcon::iconFromBytes(programIcon, 2, &width, &height);
  EXPECT_TRUE(made);
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 48);
  // No image comes from index 3. The sizes still hold 48 from the call before, so reading 0 proves
  // that a failure overwrites them.
  OwnedIcon none = TrayIcon::iconFromBytes(programIcon, 3, &width, &height);
  EXPECT_FALSE(none);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  // Only the icon owned by made is alive; the failed call left none behind.
  EXPECT_EQ(fake::kit().liveIcons.size(), 1u);
}

TEST_F(TrayIconTest, ACopyOwnsACopyOfTheIconAndReleaseLeavesTheShellAlone) {
  TrayIcon icon;
  icon.add(owner.handle(), programIcon, tooltip);
  {
    // The copy must own an icon of its own. If both shared one handle, the end of this block would
    // destroy the icon the original still uses; instead the live icons go from two back to one.
    TrayIcon copy(icon);
    EXPECT_NE(copy.notifyData().icon, icon.notifyData().icon);
    EXPECT_EQ(copy.ownerWindow(), icon.ownerWindow());
    EXPECT_EQ(recordText(copy.notifyData().tip, 128), tooltip);
    EXPECT_EQ(fake::kit().liveIcons.size(), 2u);
  }
  EXPECT_EQ(fake::kit().liveIcons, std::set<NativeHandle>{handleOfField(icon.notifyData().icon)});
  // Frees the icon and clears the record without a word to the shell, unlike remove, which sends a
  // delete notice.
  icon.release();
  EXPECT_TRUE(fake::kit().liveIcons.empty());
  EXPECT_EQ(icon.notifyData().size, 0);
  EXPECT_EQ(notices().size(), 1u);  // the icon was neither modified nor removed
}

}  // namespace
}  // namespace starsail::kit
