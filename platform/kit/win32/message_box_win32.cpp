// The skinned message box: a modal top-level window with a picture, the text, one or two
// buttons and an optional countdown that confirms when it runs out.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/kit/backend.h"
#include "platform/kit/win32/frame.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

namespace {

constexpr int boxWidth = 380;
constexpr int boxHeight = 190;
constexpr int titleHeight = 32;
constexpr UINT_PTR countdownTimer = 1;
constexpr int firstButtonId = 100;

struct BoxState {
  const MessageBoxRequest* request;
  int result = 0;
  int secondsLeft = 0;
  HWND countdownLabel = nullptr;
  bool done = false;
};

BoxState* boxOf(HWND box) { return reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA)); }

void finish(HWND box, int result) {
  BoxState* state = boxOf(box);
  if (!state || state->done) return;
  state->result = result;
  state->done = true;
  DestroyWindow(box);
}

void showSecondsLeft(BoxState& state) {
  if (!state.countdownLabel) return;
  std::wstring text = std::to_wstring(state.secondsLeft) + L" 秒后自动确认";
  SetWindowTextW(state.countdownLabel, text.c_str());
}

// A message box: a title band over the body, the request's small picture before the title.
Frame boxFrame() { return {titleHeight, 0, skin().font.get()}; }

void paintBox(HWND box) {
  paintFrame(box, boxFrame(), [box](HDC dc, const RECT& client) {
    int titleLeft = 12;
    if (BoxState* state = boxOf(box)) {
      if (drawPicture(dc, state->request->smallPicture, RECT{8, 8, 24, 24})) titleLeft = 30;
      drawPicture(dc, state->request->picture, RECT{20, titleHeight + 20, 68, titleHeight + 68});
    }
    return RECT{titleLeft, 0, client.right - 8, titleHeight};
  });
}

void createBoxControls(HWND box, BoxState& state) {
  const MessageBoxRequest& r = *state.request;
  const int textLeft = r.picture.empty() ? 20 : 84;
  HWND text = CreateWindowExW(0, WC_STATICW, starsail::win32::wide(r.text).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                              textLeft, titleHeight + 18, boxWidth - textLeft - 20, 80, box, nullptr, instance(), nullptr);
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(skin().font.get()), FALSE);
  tagWindow(text, "messageBox#text", nullptr);
  const int count = int(r.buttons.size());
  for (int i = 0; i < count; ++i) {
    const int left = boxWidth - 20 - (count - i) * 96;
    HWND button = CreateWindowExW(0, WC_BUTTONW, starsail::win32::wide(r.buttons[size_t(i)]).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), left,
                                  boxHeight - 46, 88, 30, box, reinterpret_cast<HMENU>(INT_PTR(firstButtonId + i)),
                                  instance(), nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(skin().font.get()), FALSE);
    tagWindow(button, "messageBox#" + std::to_string(i + 1), nullptr);
  }
  if (r.countdownMs > 0) {
    state.secondsLeft = (r.countdownMs + 999) / 1000;
    state.countdownLabel = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 20, boxHeight - 40, 140, 20,
                                           box, nullptr, instance(), nullptr);
    SendMessageW(state.countdownLabel, WM_SETFONT, reinterpret_cast<WPARAM>(skin().font.get()), FALSE);
    tagWindow(state.countdownLabel, "messageBox#countdown", nullptr);
    showSecondsLeft(state);
    SetTimer(box, countdownTimer, 1000, nullptr);
  }
}

}  // namespace

LRESULT CALLBACK messageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paintBox(box);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(skin().bodyBrush.get());
    case WM_NCHITTEST:
      return hitTestFrame(box, boxFrame(), wParam, lParam);
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= firstButtonId) finish(box, LOWORD(wParam) - firstButtonId + 1);
      return 0;
    case WM_TIMER:
      if (BoxState* state = boxOf(box); state && wParam == countdownTimer) {
        if (--state->secondsLeft <= 0) finish(box, 1);  // running out counts as confirmed
        else showSecondsLeft(*state);
      }
      return 0;
    case WM_CLOSE:
      if (BoxState* state = boxOf(box)) finish(box, std::max<int>(1, int(state->request->buttons.size())));
      return 0;
    case WM_DESTROY:
      KillTimer(box, countdownTimer);
      untagTree(box);
      return 0;
    default:
      return DefWindowProcW(box, message, wParam, lParam);
  }
}

}  // namespace starsail::kit::win32r

namespace starsail::kit::backend {

using namespace win32r;

int messageBox(const MessageBoxRequest& request) {
  BoxState state{&request};
  HWND owner = GetActiveWindow();
  RECT area;
  if (owner) GetWindowRect(owner, &area);
  else SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const int left = (area.left + area.right - boxWidth) / 2, top = (area.top + area.bottom - boxHeight) / 2;
  HWND box = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, messageBoxClass, starsail::win32::wide(request.title).c_str(),
                             WS_POPUP | WS_BORDER | WS_SYSMENU, left, top, boxWidth, boxHeight, owner, nullptr,
                             instance(), nullptr);
  if (!box) return 0;
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  tagWindow(box, "messageBox", nullptr);
  createBoxControls(box, state);
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOWNORMAL);
  SetForegroundWindow(box);
  MSG msg;
  while (!state.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(box, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (owner) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  return state.result;
}

}  // namespace starsail::kit::backend
