// The skinned message box: a modal window with a title band, the standard picture of its kind,
// the wrapped text and one to three buttons in the skin (the first in the primary colour). A
// countdown runs on the first button's caption ("确定 (5)") and confirms when it runs out.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/kit/backend.h"
#include "platform/kit/countdown_caption.h"
#include "platform/kit/dpi_scale.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/frame.h"
#include "platform/kit/win32/keyboard.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/placement.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/kit/win32/skinned.h"
#include "platform/payload.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

namespace {

using starsail::win32::wide;

// Layout pixels of the box.
constexpr int boxWidth = 400;
constexpr int margin = 24;
constexpr int pictureSize = 36;
constexpr int buttonHeight = 32;
constexpr int buttonGap = 10;
constexpr UINT_PTR countdownTimer = 1;
// Button i has the id 100 + i and gives the answer i + 1. IDOK (1) and closeButtonId must stay
// below this value, because WM_COMMAND takes any id from here up as an answer.
constexpr int firstButtonId = 100;
constexpr int closeButtonId = 99;

// Lives on the stack of messageBox; the window reaches it through GWLP_USERDATA.
struct BoxState {
  const MessageBoxRequest* request;
  std::string picture;  // the caller's, or the standard one of the box's kind
  // The number of the chosen button, counted from 1; it stays 0 while nothing is chosen.
  int result = 0;
  int secondsLeft = 0;
  HWND confirmButton = nullptr;
  bool done = false;
};

// Height and places in layout pixels; they are scaled to the window's dpi only where a window is
// made or something is drawn.
struct BoxLayout {
  int height;
  Rect picture, text, close;
  std::vector<Rect> buttons;
};

// Null for messages that arrive while CreateWindowExW is still running, since messageBox stores
// the pointer afterwards; callers test for it.
BoxState* boxOf(HWND box) { return reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA)); }

// Rounds up, so that text measured in device pixels does not lose its last fraction. With a
// layoutDpi of 96, 25 device pixels at 144 dpi are 16.67 layout pixels and give 17.
int layoutPixels(int devicePixels, int dpi) { return (devicePixels * layoutDpi + dpi - 1) / dpi; }

// Works from the top down: title band, body, button row, and from these the height. The text is
// measured with the font of the given dpi and converted back. The window's size, its controls and
// the painted picture each come from a separate call, so the result must depend on nothing but the
// request and the dpi.
BoxLayout layOut(const MessageBoxRequest& r, int dpi) {
  const FontSet& f = fonts(dpi);
  win32::WindowDc screen(nullptr);
  const int band = bannerLayoutHeight(FrameStyle::box);
  BoxLayout l;
  l.close = {boxWidth - 40, (band - 28) / 2, 34, 28};
  const int textLeft = margin + pictureSize + 14;
  const int textWidth = boxWidth - textLeft - margin;
  const RECT measured = measureText(screen.get(), wide(r.text), RECT{0, 0, scaledLength(textWidth, dpi), 10000}, f.body,
                                    DT_WORDBREAK | DT_EDITCONTROL);
  const int textHeight = std::max(layoutPixels(int(measured.bottom), dpi), 18);
  // The taller of picture and text sets the body's height and the other is centred against it: a
  // text 18 high sits 9 below the top of the 36 high picture, while beside a text 100 high the
  // picture moves down by 32.
  const int bodyHeight = std::max(pictureSize, textHeight);
  const int top = band + margin;
  l.picture = {margin, top + (bodyHeight - pictureSize) / 2, pictureSize, pictureSize};
  l.text = {textLeft, top + (bodyHeight - textHeight) / 2, textWidth, textHeight};
  const int buttonsTop = top + bodyHeight + margin;
  int right = boxWidth - margin;
  // Runs from the last button to the first, so the row ends at the right margin; inserting at the
  // front keeps the order of the request. Two buttons of the least width, 88, start at 288 and
  // 190.
  for (size_t i = r.buttons.size(); i-- > 0;) {
    // Wide enough for the caption with the longest countdown it may carry.
    const std::string widest = i == 0 && r.countdownMs > 0 ? countdownCaption(r.buttons[i], countdownSeconds(r.countdownMs))
                                                             : r.buttons[i];
    const RECT caption = measureText(screen.get(), wide(widest), RECT{0, 0, 1000, 100}, f.body, DT_SINGLELINE);
    const int width = std::max(88, layoutPixels(int(caption.right), dpi) + 32);
    l.buttons.insert(l.buttons.begin(), Rect{right - width, buttonsTop, width, buttonHeight});
    right -= width + buttonGap;
  }
  l.height = buttonsTop + buttonHeight + 18;
  return l;
}

void finish(HWND box, int result) {
  BoxState* state = boxOf(box);
  if (!state || state->done) return;
  state->result = result;
  // Set before DestroyWindow, which sends WM_DESTROY before it returns: that case would otherwise
  // replace the result with the last button's number.
  state->done = true;
  DestroyWindow(box);
}

void showSecondsLeft(BoxState& state) {
  if (!state.confirmButton || state.request->buttons.empty()) return;
  SetWindowTextW(state.confirmButton, wide(countdownCaption(state.request->buttons.front(), state.secondsLeft)).c_str());
}

Frame boxFrame(HWND box) { return frameFor(box, FrameStyle::box); }

void paintBox(HWND box, HDC dc) {
  paintFrame(box, dc, boxFrame(box));
  BoxState* state = boxOf(box);
  if (!state) return;
  const int dpi = layoutDpiOf(box);
  if (!state->request->smallPicture.empty()) {
    const int icon = px(box, 20), left = px(box, 10), top = (boxFrame(box).bannerHeight - icon) / 2;
    // The banner colour goes under the icon first, covering what the frame painted there.
    fillSolid(dc, RECT{left, top, left + icon, top + icon}, palette().banner);
    drawPicture(dc, state->request->smallPicture, RECT{left, top, left + icon, top + icon});
  }
  const Rect p = scaledRect(layOut(*state->request, dpi).picture, dpi);
  drawPicture(dc, state->picture, RECT{p.left, p.top, p.left + p.width, p.top + p.height});
}

// Takes layout pixels. For a child window the menu argument of CreateWindowExW carries the
// control's id, which comes back in WM_COMMAND.
HWND makeChild(HWND box, const wchar_t* cls, const std::wstring& text, DWORD style, const Rect& layout, int id) {
  const Rect r = deviceRect(box, layout);
  HWND w = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.width, r.height, box,
                           reinterpret_cast<HMENU>(INT_PTR(id)), instance(), nullptr);
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fonts(layoutDpiOf(box)).body), FALSE);
  return w;
}

// Runs once the box has its layout dpi, which both the layout and the fonts are taken from. The
// order of creation is the Tab order; the close button has no WS_TABSTOP, so Tab passes over it.
void createBoxControls(HWND box, BoxState& state) {
  const MessageBoxRequest& r = *state.request;
  const BoxLayout l = layOut(r, layoutDpiOf(box));
  HWND text = makeChild(box, WC_STATICW, wide(r.text), SS_LEFT | SS_NOPREFIX, l.text, 0);
  tagWindow(text, "messageBox#text", nullptr);
  skinLabel(text);
  HWND close = makeChild(box, WC_BUTTONW, L"关闭", BS_PUSHBUTTON, l.close, closeButtonId);
  tagWindow(close, "messageBox#close", nullptr);
  skinButton(close, ButtonLook::boxClose);
  for (size_t i = 0; i < r.buttons.size(); ++i) {
    HWND button = makeChild(box, WC_BUTTONW, wide(r.buttons[i]), WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                            l.buttons[i], firstButtonId + int(i));
    tagWindow(button, "messageBox#" + std::to_string(i + 1), nullptr);
    skinButton(button, i == 0 ? ButtonLook::primary : ButtonLook::push);
    if (i == 0) state.confirmButton = button;
  }
  if (state.confirmButton) SetFocus(state.confirmButton);
  if (r.countdownMs > 0) {
    state.secondsLeft = countdownSeconds(r.countdownMs);
    showSecondsLeft(state);
    // The caption already shows the full count, so the first tick comes a second later and takes
    // it down by one.
    SetTimer(box, countdownTimer, 1000, nullptr);
  }
}

}  // namespace

LRESULT CALLBACK messageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      BufferedPaint paint(box);
      paintBox(box, paint.dc());
      return 0;
    }
    // Draws the frame alone, without the pictures, into the device context passed in wParam.
    case paintBackgroundMessage:
    case WM_PRINTCLIENT:
      paintFrame(box, reinterpret_cast<HDC>(wParam), boxFrame(box));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NEXTDLGCTL:
      moveFocus(box, wParam, lParam);
      return 0;
    case WM_NCHITTEST:
      return hitTestFrame(box, boxFrame(box), wParam, lParam);
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      if (LOWORD(wParam) == IDOK) finish(box, 1);  // Enter with no button focused
      else if (LOWORD(wParam) == closeButtonId) PostMessageW(box, WM_CLOSE, 0, 0);
      else if (LOWORD(wParam) >= firstButtonId) finish(box, LOWORD(wParam) - firstButtonId + 1);
      return 0;
    case WM_TIMER:
      if (BoxState* state = boxOf(box); state && wParam == countdownTimer) {
        // From 5 the first four ticks leave 4, 3, 2 and 1; the fifth reaches 0 and answers as the
        // first button would.
        if (--state->secondsLeft <= 0) finish(box, 1);  // running out counts as confirmed
        else showSecondsLeft(*state);
      }
      return 0;
    case WM_CLOSE:
      // Closing answers as the last button: 2 for two buttons, 1 for a single one, and still 1
      // when the request has none.
      if (BoxState* state = boxOf(box)) finish(box, std::max<int>(1, int(state->request->buttons.size())));
      return 0;
    case WM_DESTROY:
      // Destroyed with its owner (the tray's 退出 while the box is up): closed unanswered, so
      // its modal loop ends instead of waiting for an answer that can no longer come.
      if (BoxState* state = boxOf(box); state && !state->done) {
        state->result = std::max<int>(1, int(state->request->buttons.size()));
        state->done = true;
      }
      // Both ways out, an answer and the loss of the owner, pass through here, so what is kept for
      // the window is released in this one place.
      KillTimer(box, countdownTimer);
      untagTree(box);
      forgetLayoutDpi(box);
      return 0;
    default:
      return DefWindowProcW(box, message, wParam, lParam);
  }
}

}  // namespace starsail::kit::win32r

namespace starsail::kit::backend {

using namespace win32r;

// Blocks until the box is answered or closed, running its own message loop meanwhile. Returns the
// button's number from 1, or 0 when the window could not be created.
int messageBox(const MessageBoxRequest& request) {
  BoxState state{&request};
  state.picture = request.picture.empty() ? std::string(payload(boxPictureName(shownKind(request)))) : request.picture;
  // The window that raised the box: the active one, else the program's window in front (the
  // program may not be the foreground application when a worker asks).
  HWND owner = GetActiveWindow();
  if (!owner || !IsWindowVisible(owner) || IsIconic(owner)) owner = programWindowInFront();
  const int dpi = owner ? layoutDpiOf(owner) : systemDpi();
  const BoxLayout l = layOut(request, dpi);
  const int width = scaledLength(boxWidth, dpi), height = scaledLength(l.height, dpi);
  // Created without WS_VISIBLE, so moving it from the corner to its owner is not seen.
  HWND box = CreateWindowExW(WS_EX_TOPMOST | WS_EX_CONTROLPARENT, messageBoxClass, wide(request.title).c_str(),
                             WS_POPUP | WS_SYSMENU, 0, 0, width, height, owner, nullptr, instance(), nullptr);
  if (!box) return 0;
  centreOnWindow(box, owner);
  setLayoutDpi(box, dpi);
  // Must come before the box is shown, since painting finds the request and the picture through
  // this pointer.
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  tagTopWindow(box, "messageBox");
  // Makes the box modal: the owner takes no mouse or keyboard input until the loop below has
  // ended.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOWNORMAL);
  SetForegroundWindow(box);
  createBoxControls(box, state);
  // Focus rectangles stay hidden until the keyboard is used; moveFocus clears this state again.
  SendMessageW(box, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  MSG msg;
  while (!state.done && GetMessageW(&msg, nullptr, 0, 0) > 0) dispatchMessage(msg);
  if (owner) {
    EnableWindow(owner, TRUE);
    // The box was destroyed while its owner was still disabled and could not be activated, so the
    // owner is brought back by hand once it is enabled.
    SetActiveWindow(owner);
  }
  return state.result;
}

}  // namespace starsail::kit::backend
