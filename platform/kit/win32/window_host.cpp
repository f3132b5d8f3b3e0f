// Top-level windows: loading, destroying, showing, and the messages they receive.
#include <windows.h>
#include <commctrl.h>

#include "platform/kit/backend.h"
#include "platform/kit/control.h"
#include "platform/kit/events.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/win32/frame.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

namespace {

constexpr int bannerHeight = 80;
constexpr int statusBarHeight = 29;
constexpr UINT_PTR firstTimerId = 1000;

WindowModel* modelOf(HWND top) { return reinterpret_cast<WindowModel*>(GetWindowLongPtrW(top, GWLP_USERDATA)); }

// The program's windows: a banner with the title, the body and the status bar.
Frame topFrame() { return {bannerHeight, statusBarHeight, skin().titleFont.get()}; }

void paintTop(HWND window) {
  paintFrame(window, topFrame(), [](HDC, const RECT& client) { return RECT{14, 8, client.right / 2, 34}; });
}

void fireTimer(HWND top, UINT_PTR id) {
  WindowModel* model = modelOf(top);
  if (!model || id < firstTimerId) return;
  size_t index = id - firstTimerId;
  if (index < model->controls().size()) Control(&model->controls()[index]).fire(event::timerTick);
}

void forgetNatives(WindowModel& model) {
  ModelGuard guard(modelLock());
  for (ControlState& c : model.controls()) c.native = nullptr;
}

}  // namespace

UINT_PTR timerIdOf(const ControlState& control) {
  auto& all = control.window->controls();
  for (size_t i = 0; i < all.size(); ++i)
    if (&all[i] == &control) return firstTimerId + i;
  return 0;
}

LRESULT CALLBACK topWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (handleCommonMessage(window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_PAINT:
      paintTop(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      return hitTestFrame(window, topFrame(), wParam, lParam);
    case WM_TIMER:
      fireTimer(window, wParam);
      return 0;
    case WM_SIZE:
      // The taskbar button or the system menu minimise and restore the window too.
      if (WindowModel* model = modelOf(window)) model->minimisedChanged(wParam == SIZE_MINIMIZED);
      break;
    case WM_MOVE:
      // Menus pop up beside the window where it is now, not where it was loaded.
      if (WindowModel* model = modelOf(window); model && !IsIconic(window)) {
        RECT r;
        GetWindowRect(window, &r);
        model->moved(r.left, r.top);
      }
      break;
    case WM_CLOSE:
      // Alt+F4 asks the same question as the close button.
      if (WindowModel* model = modelOf(window)) {
        for (ControlState& c : model->controls())
          if (c.kind == Kind::captionButtons) {
            Control(&c).fire(event::itemClick, event::captionClose);
            return 0;
          }
      }
      break;
    case WM_DESTROY:
      if (WindowModel* model = modelOf(window)) {
        forgetNatives(*model);
        model->native = nullptr;
        model->destroyed();
      }
      untagTree(window);
      PostMessageW(dispatcher(), WM_NULL, 0, 0);  // wake the loop that waits for this window
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace starsail::kit::win32r

namespace starsail::kit::backend {

using namespace win32r;

void loadWindow(WindowModel& model, bool modal) {
  if (model.loaded()) {
    windowVisibilityChanged(model);
    return;
  }
  const Rect r = model.rect();
  HWND owner = model.parent && model.parent->native ? static_cast<HWND>(model.parent->native) : nullptr;
  HWND top = CreateWindowExW(WS_EX_APPWINDOW, topWindowClass, starsail::win32::wide(model.caption()).c_str(),
                             WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, r.left, r.top, r.width,
                             r.height, owner, nullptr, instance(), nullptr);
  if (!top) return;
  SetWindowLongPtrW(top, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&model));
  tagWindow(top, model.name(), nullptr);
  model.native = top;
  createControls(model, top);
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  model.created();
  if (!modal) return;
  if (owner) EnableWindow(owner, FALSE);
  MSG msg;
  while (model.loaded() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (owner) {
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
  }
}

void destroyWindow(WindowModel& model) {
  if (model.native) DestroyWindow(static_cast<HWND>(model.native));
}

void windowVisibilityChanged(WindowModel& model) {
  auto apply = [&model] {
    if (!model.native) return;
    HWND top = static_cast<HWND>(model.native);
    if (!model.visible()) {
      ShowWindow(top, SW_HIDE);
    } else if (model.minimised()) {
      ShowWindow(top, SW_MINIMIZE);
    } else {
      ShowWindow(top, SW_SHOWNORMAL);
      SetForegroundWindow(top);
    }
  };
  runOnUiThread(apply);
}

}  // namespace starsail::kit::backend
