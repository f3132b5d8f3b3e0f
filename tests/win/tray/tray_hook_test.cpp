// TrayIcon on a real window under Windows: the hook in front of the window's procedure, its
// properties, the order at WM_DESTROY, the procedure given back, and icons from icon files.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/tray_icon.h"
#include "platform/kit/ui_thread.h"

namespace starsail::kit {
namespace {

// A window message the hook does not know. DefWindowProcW would answer it with 0, so getting
// ownAnswer back shows that both the message and the result pass through the hook unchanged.
constexpr UINT answeredMessage = WM_USER + 5;
constexpr LRESULT ownAnswer = 1234;

// What reached the event routine and the window's own procedure, in order.
std::vector<std::string> seen;

void recordEvent(int code) { seen.push_back("routine " + std::to_string(code)); }

LRESULT CALLBACK ownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) seen.push_back("own destroy");
  if (message == tray::callbackMessage) seen.push_back("own callback " + std::to_string(lParam));
  if (message == answeredMessage) return ownAnswer;
  return DefWindowProcW(window, message, wParam, lParam);
}

std::string le16(unsigned v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// An icon file with one 16×16 image of 32 bits: its header, the pixels and the mask.
std::string smallIconFile() {
  // The height field holds 32 for a 16-pixel image because it counts the colour rows and the mask
  // rows together. The image comes to 40 + 1024 + 64 = 1128 bytes.
  std::string image = le32(40) + le32(16) + le32(32) + le16(1) + le16(32) + le32(0) + le32(16 * 16 * 4) +
                      le32(0) + le32(0) + le32(0) + le32(0);
  for (int i = 0; i < 16 * 16; ++i) image += std::string{char(0x20), char(0x60), char(0xC0), char(0xFF)};
  // Each mask row has 16 bits, padded to 4 bytes, which makes 64 bytes for 16 rows. All zero bits
  // leave every pixel opaque.
  image += std::string(16 * 4, '\0');
  // The image starts at 22: a 6-byte file header plus one 16-byte directory entry. Another entry
  // would move that offset.
  return le16(0) + le16(1) + le16(1) + std::string{16, 16, 0, 0} + le16(1) + le16(32) + le32(std::uint32_t(image.size())) +
         le32(22) + image;
}

class TrayHookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initialise();  // the tray icon runs its calls on the user-interface thread: this one
    WNDCLASSW cls{};
    cls.lpfnWndProc = ownProcedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"TrayHookTestOwner";
    RegisterClassW(&cls);
  }
  void SetUp() override {
    // The list is shared by all tests, so it is emptied before a new window can add to it.
    seen.clear();
    window = CreateWindowExW(0, L"TrayHookTestOwner", L"owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // A test may have destroyed its window already. The TrayIcon is a local of the test body, so
    // it is gone before this runs.
    if (IsWindow(window)) DestroyWindow(window);
  }
  NativeHandle owner() const { return reinterpret_cast<NativeHandle>(window); }
  std::uintptr_t property(const wchar_t* name) const { return reinterpret_cast<std::uintptr_t>(GetPropW(window, name)); }
  NativeHandle procedure() const { return static_cast<NativeHandle>(GetWindowLongPtrW(window, GWLP_WNDPROC)); }

  HWND window = nullptr;
  const std::string icon = smallIconFile();
};

TEST_F(TrayHookTest, TheIconsMessagesReachTheRoutineAndEverythingElseTheWindow) {
  TrayIcon tray;
  tray.add(owner(), icon, "星帆一键重装系统");
  ASSERT_EQ(tray.ownerWindow(), owner());
  tray.setEventRoutine(recordEvent, true);
  EXPECT_EQ(tray.previousWindowProc(), reinterpret_cast<NativeHandle>(ownProcedure));
  EXPECT_NE(procedure(), reinterpret_cast<NativeHandle>(ownProcedure));
  EXPECT_EQ(property(L"WinProc"), reinterpret_cast<std::uintptr_t>(ownProcedure));
  // The number is spelled out instead of taken from tray::callbackMessage, so a change of that
  // constant shows up here.
  EXPECT_EQ(property(L"CallbackMessage"), 11685u);
  // Windows returns the same number for the same string during a session, so registering the name
  // again gives the value to compare with.
  EXPECT_EQ(property(L"TaskbarCreatedMessage"), RegisterWindowMessageW(L"TaskbarCreated"));
  EXPECT_EQ(property(L"Exec Event"), reinterpret_cast<std::uintptr_t>(recordEvent));

  // The mouse message travels in lParam: WM_LBUTTONDBLCLK is 515 and WM_RBUTTONDOWN is 516, the
  // codes the routine records.
  EXPECT_EQ(SendMessageW(window, tray::callbackMessage, 1, WM_LBUTTONDBLCLK), 0);
  EXPECT_EQ(SendMessageW(window, tray::callbackMessage, 1, WM_RBUTTONDOWN), 0);
  EXPECT_EQ(SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0), 0);
  EXPECT_EQ(SendMessageW(window, answeredMessage, 0, 0), ownAnswer);
  // The absence of any "own callback" entry shows that the hook keeps the icon's messages from the
  // window. The restarted taskbar is reported as 1120.
  EXPECT_EQ(seen, (std::vector<std::string>{"routine 515", "routine 516", "routine 1120"}));
  tray.remove();
}

TEST_F(TrayHookTest, DestroyingTheWindowReports1130BeforeItsOwnHandling) {
  TrayIcon tray;
  tray.add(owner(), icon, "星帆");
  tray.setEventRoutine(recordEvent, true);
  // WM_DESTROY is handled before DestroyWindow returns, so the list is complete on the next line.
  // Here the tray object outlives its window.
  DestroyWindow(window);
  EXPECT_EQ(seen, (std::vector<std::string>{"routine 1130", "own destroy"}));
}

TEST_F(TrayHookTest, RemoveGivesTheWindowItsProcedureBack) {
  TrayIcon tray;
  tray.add(owner(), icon, "星帆");
  tray.setEventRoutine(recordEvent, true);
  // If the second call hooked again, it would save the hook itself as the previous procedure, and
  // remove() could not bring ownProcedure back.
  tray.setEventRoutine(recordEvent, true);  // hooked once only
  tray.remove();
  EXPECT_EQ(procedure(), reinterpret_cast<NativeHandle>(ownProcedure));
  EXPECT_EQ(tray.previousWindowProc(), 0u);
  EXPECT_EQ(tray.ownerWindow(), 0u);
  EXPECT_EQ(property(L"WinProc"), reinterpret_cast<std::uintptr_t>(ownProcedure));  // properties stay
  // With the hook gone, the same message lands in ownProcedure and the routine stays silent.
  SendMessageW(window, tray::callbackMessage, 1, WM_LBUTTONDBLCLK);
  EXPECT_EQ(seen, (std::vector<std::string>{"own callback 515"}));
}

TEST_F(TrayHookTest, WithoutAnEnabledRoutineTheIconsMessagesGoToTheWindow) {
  TrayIcon tray;
  tray.add(owner(), icon, "星帆");
  // The routine is passed but not enabled, so its property stays empty and the callback message
  // goes on to the window.
  tray.setEventRoutine(recordEvent, false);
  EXPECT_EQ(property(L"Exec Event"), 0u);
  SendMessageW(window, tray::callbackMessage, 1, WM_RBUTTONDOWN);
  EXPECT_EQ(seen, (std::vector<std::string>{"own callback 516"}));
  tray.remove();
}

TEST_F(TrayHookTest, WhatIsNoWindowIsNeitherAddedNorHooked) {
  TrayIcon tray;
  // An arbitrary number that is expected not to belong to any window. The later calls must then
  // leave the object without owner or hook.
  EXPECT_FALSE(tray.add(reinterpret_cast<NativeHandle>(HWND(0x7654)), icon, "星帆"));
  tray.setEventRoutine(recordEvent, true);
  EXPECT_EQ(tray.ownerWindow(), 0u);
  EXPECT_EQ(tray.previousWindowProc(), 0u);
}

TEST_F(TrayHookTest, IconsComeFromTheImageTheDirectoryNames) {
  int width = 0, height = 0;
  OwnedIcon made = TrayIcon::iconFromBytes(icon, 0, &width, &height);
  ASSERT_TRUE(made);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(made.get()), &info));
  EXPECT_TRUE(info.fIcon);
  BITMAP colour{};
  GetObjectW(info.hbmColor, sizeof colour, &colour);
  EXPECT_GT(colour.bmWidth, 0);
  // GetIconInfo makes new bitmaps for the caller, who has to delete both; the icon itself stays
  // with its owner.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // The directory has a single entry, so index 1 is out of range.
  EXPECT_FALSE(TrayIcon::iconFromBytes(icon, 1));
  // Forty bytes keep the 22 bytes of directory but only 18 of the 1128 image bytes the entry
  // promises.
  EXPECT_FALSE(TrayIcon::iconFromBytes(icon.substr(0, 40), 0));  // the image is cut off
}

// The notification area of the running shell takes, changes and deletes the icon.
TEST_F(TrayHookTest, TheShellTakesTheIconItsTooltipAndItsRemoval) {
  TrayIcon tray;
  // Everything below needs the icon in place, so the test stops here if the shell does not take
  // it, for instance when no shell is running.
  ASSERT_TRUE(tray.add(owner(), icon, "星帆一键重装系统"));
  EXPECT_TRUE(tray.shown());
  EXPECT_TRUE(tray.setTooltip("正在下载"));
  EXPECT_TRUE(tray.setIcon(icon));
  EXPECT_TRUE(tray.remove());
  EXPECT_FALSE(tray.shown());
}

}  // namespace
}  // namespace starsail::kit
