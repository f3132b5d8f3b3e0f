// The Win32 renderer in this process: label texts laid out side by side, the message box's
// countdown caption and keys, and the busy picture's frames.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit/control.h"
#include "platform/kit/message_box.h"
#include "platform/kit/ui_thread.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/skinned.h"
#include "platform/kit/window.h"
#include "platform/win32/handle.h"

namespace starsail::kit {
namespace {

// The download page's percentage over its bar and its row of labels and values, which touch
// and overlap in the layout.
const ControlSpec downloadRow[] = {
    {"bar", Kind::progressBar, "", 0, 24, 111, 600, 32, ""},
    {"percent", Kind::label, "", 0, 272, 111, 104, 32, "0.00%"},
    {"sizeLabel", Kind::label, "", 0, 24, 152, 72, 31, "文件大小："},
    {"size", Kind::label, "", 0, 85, 152, 80, 31, "0 MB"},
    {"stateLabel", Kind::label, "", 0, 171, 152, 45, 31, "状态："},
    {"state", Kind::label, "", 0, 216, 152, 96, 31, "停止"},
    {"speedLabel", Kind::label, "", 0, 312, 152, 72, 31, "下载速度："},
    {"speed", Kind::label, "", 0, 381, 152, 88, 31, "0KB/S"},
    {"doneLabel", Kind::label, "", 0, 468, 152, 56, 31, "已下载："},
    {"done", Kind::label, "", 0, 520, 152, 96, 31, "0 MB"},
};

// The text's rectangle comes as two packed window properties, x in the low word and y in the high
// one: 0x001F0050 is x 80, y 31. The casts to short keep negative coordinates negative. A label
// without the properties gives an empty rectangle, which the test reports.
RECT drawnText(HWND label) {
  const auto tl = DWORD(reinterpret_cast<ULONG_PTR>(GetPropW(label, win32r::textTopLeftProperty)));
  const auto br = DWORD(reinterpret_cast<ULONG_PTR>(GetPropW(label, win32r::textBottomRightProperty)));
  RECT r{short(LOWORD(tl)), short(HIWORD(tl)), short(LOWORD(br)), short(HIWORD(br))};
  MapWindowPoints(label, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class Renderer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initialise(); }
};

TEST_F(Renderer, LabelTextsOfTheDownloadRowNeitherOverlapNorLeaveTheirLabels) {
  WindowModel window(WindowSpec{"row", "测试", 0, 0, 640, 240}, downloadRow);
  window.load(false);
  window.control("percent").setCaption("42.50%");
  window.control("bar").setValue(42);
  std::vector<std::pair<std::string, RECT>> texts;
  for (ControlState& c : window.controls()) {
    if (c.kind != Kind::label) continue;
    HWND label = static_cast<HWND>(c.native);
    ASSERT_TRUE(label) << c.name;
    const RECT text = drawnText(label);
    EXPECT_FALSE(IsRectEmpty(&text)) << c.name;
    RECT own, inside;
    GetWindowRect(label, &own);
    IntersectRect(&inside, &own, &text);
    // The intersection equals the text's rectangle exactly when the text lies inside its label.
    EXPECT_TRUE(EqualRect(&inside, &text)) << c.name << " draws outside its label";
    for (auto& [name, other] : texts) {
      RECT both;
      // Drawn texts are compared, since the labels themselves may overlap: sizeLabel reaches from
      // 24 to 96 while size begins at 85.
      EXPECT_FALSE(IntersectRect(&both, &text, &other)) << c.name << " overlaps " << name;
    }
    texts.emplace_back(c.name, text);
  }
  // The percentage lies above its bar, so it shows through instead of being covered.
  HWND percent = static_cast<HWND>(window.control("percent").state()->native);
  HWND bar = static_cast<HWND>(window.control("bar").state()->native);
  bool barBeneath = false;
  // GW_HWNDNEXT walks down the z-order, so meeting the bar after the percentage proves that it
  // lies lower.
  for (HWND w = GetWindow(percent, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) barBeneath |= w == bar;
  EXPECT_TRUE(barBeneath);
  wchar_t caption[32];
  GetWindowTextW(percent, caption, 32);
  EXPECT_STREQ(caption, L"42.50%");
  window.destroy();
}

// What the timer finds in the message box while it runs, and the keys it then presses.
struct BoxVisit {
  std::vector<WPARAM> keys;
  std::wstring firstCaption;
  bool visited = false;
};
// Shared through a global because a timer callback gets no pointer of the caller's; askWithKeys
// refills it for each box.
BoxVisit visit;

// Finds a button by the atom of its name, kept in a window property. A child without the property
// reads as 0, so an unregistered name, also 0, must not count as a match.
HWND boxButton(HWND box, int number) {
  const ATOM wanted = GlobalFindAtomW((L"messageBox#" + std::to_wstring(number)).c_str());
  for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (wanted && static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(w, L"StarSailName"))) == wanted) return w;
  return nullptr;
}

// Called about every 100 ms from the message loop inside messageBox, until the box exists. It then
// reads the first button's caption before the posted keys can change or close the box.
void CALLBACK pressKeys(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowW(L"StarSailMessageBox", nullptr);
  if (!box || visit.visited) return;
  visit.visited = true;
  KillTimer(nullptr, timer);
  wchar_t caption[64] = {};
  GetWindowTextW(boxButton(box, 1), caption, 64);
  visit.firstCaption = caption;
  // Posted in order, the keys reach the box's loop one after the other, as typed.
  for (WPARAM key : visit.keys) PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, key, 1);
}

int askWithKeys(std::vector<WPARAM> keys, int countdownMs) {
  // Assigning the whole struct also clears visited; left true, it would make pressKeys return
  // early and the box would get no keys.
  visit = {std::move(keys)};
  MessageBoxRequest question;
  question.title = "温馨提示";
  question.text = "感谢您的使用，是否确认退出？";
  question.buttons = {"确定", "取消"};
  question.countdownMs = countdownMs;
  // Started before messageBox, which blocks until answered. Without keys there is no timer and the
  // countdown has to answer.
  if (!visit.keys.empty()) SetTimer(nullptr, 0, 100, pressKeys);
  return messageBox(question);
}

TEST_F(Renderer, KeysAnswerTheMessageBox) {
  struct Case { std::vector<WPARAM> keys; int result; };
  // Results are button numbers from 1: Escape gives the second, Return the focused first, and Tab
  // moves the focus on so that Return gives 2.
  for (const Case& c : std::vector<Case>{{{VK_ESCAPE}, 2}, {{VK_RETURN}, 1}, {{VK_TAB, VK_RETURN}, 2}}) {
    EXPECT_EQ(askWithKeys(c.keys, 0), c.result) << "keys: " << c.keys.size() << " first " << c.keys.front();
    EXPECT_TRUE(visit.visited);
    EXPECT_EQ(visit.firstCaption, L"确定");
  }
}

TEST_F(Renderer, CountdownRunsOnTheConfirmingButton) {
  EXPECT_EQ(askWithKeys({VK_ESCAPE}, 5000), 2);  // cancelled while it ran
  EXPECT_EQ(visit.firstCaption, L"确定 (5)");
  EXPECT_EQ(askWithKeys({}, 1000), 1);  // ran out: confirmed
}

std::string busyPicture() {
  std::ifstream in("../payload/art/busy.gif", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<BYTE> rendered(const std::string& bytes, int frame) {
  constexpr int size = 32;
  // The negative height puts the top row first; at 32 bits a pixel the rows need no padding, so
  // the picture is 32 * 32 * 4 = 4096 bytes.
  BITMAPINFO info{{sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB}};
  void* bits = nullptr;
  win32::MemoryDc dc(CreateCompatibleDC(nullptr));
  win32::Bitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Destroyed in reverse order of declaration: the selection ends before the bitmap and the
  // context go.
  win32::Selection selected(dc.get(), bitmap.get());
  EXPECT_TRUE(win32r::drawPicture(dc.get(), bytes, RECT{0, 0, size, size}, frame));
  // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  const auto* first = static_cast<const BYTE*>(bits);
  return std::vector<BYTE>(first, first + size * size * 4);
}

TEST_F(Renderer, TheBusyPictureAnimatesItsTwelveFrames) {
  const std::string busy = busyPicture();
  ASSERT_FALSE(busy.empty()) << "the build draws payload/art/busy.gif";
  EXPECT_EQ(win32r::frameDelays(busy), std::vector<int>(12, 80));
  EXPECT_NE(rendered(busy, 0), rendered(busy, 6));  // the frames differ: something moves
  EXPECT_FALSE(win32r::drawPicture(nullptr, "not a picture", RECT{0, 0, 8, 8}));
  EXPECT_TRUE(win32r::frameDelays("not a picture").empty());
}

}  // namespace
}  // namespace starsail::kit
