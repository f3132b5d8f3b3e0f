// Top-level windows: loading at the display's density, destroying, showing, and the messages
// they receive.
#include <windows.h>
#include <commctrl.h>

#include "platform/kit/backend.h"
#include "platform/kit/control.h"
#include "platform/kit/dpi_scale.h"
#include "platform/kit/events.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/frame.h"
#include "platform/kit/win32/keyboard.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/placement.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/log.h"
#include "platform/win32/wide.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace starsail::kit::win32r {

namespace {

constexpr UINT_PTR firstTimerId = 1000;

WindowModel* modelOf(HWND top) { return reinterpret_cast<WindowModel*>(GetWindowLongPtrW(top, GWLP_USERDATA)); }

// Milliseconds since this process was created.
long long millisecondsSinceStart() {
  FILETIME created, ended, kernel, user, now;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return -1;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) { return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return (ticks(now) - ticks(created)) / 10000;
}

FrameStyle styleOf(WindowModel& model) {
  for (ControlState& c : model.controls())
    if (c.kind == Kind::toolbar) return FrameStyle::main;
  return model.caption().empty() ? FrameStyle::about : FrameStyle::dialog;
}

Frame frameOf(HWND top) {
  WindowModel* model = modelOf(top);
  return frameFor(top, model ? styleOf(*model) : FrameStyle::dialog);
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

// The window moved to a monitor of another density: the system's suggested place, and every
// control laid out again at the new density.
void changeDensity(HWND top, int dpi, const RECT& suggested) {
  setLayoutDpi(top, dpi);
  SetWindowPos(top, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (WindowModel* model = modelOf(top)) placeControls(*model);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The window appears once, whole: its pictures are decoded and every control is painted
// before the first frame reaches the screen, so nobody sees it black or half drawn.
void showComplete(HWND top, WindowModel& model) {
  {
    ModelGuard guard(modelLock());
    for (ControlState& c : model.controls()) {
      preparePicture(c.picture);
      for (const std::string& picture : c.itemPictures) preparePicture(picture);
      for (const IconItem& item : c.iconItems)
        for (const auto& [element, picture] : item.pictures) preparePicture(picture);
    }
  }
  ShowWindow(top, SW_SHOWNORMAL);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  static bool firstShown = false;
  if (!firstShown) {
    firstShown = true;
    logLine("first window shown complete " + std::to_string(millisecondsSinceStart()) + " ms after the start");
  }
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
    case WM_PAINT: {
      BufferedPaint paint(window);
      paintFrame(window, paint.dc(), frameOf(window));
      return 0;
    }
    case paintBackgroundMessage:
    case WM_PRINTCLIENT:
      paintFrame(window, reinterpret_cast<HDC>(wParam), frameOf(window));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NEXTDLGCTL:
      moveFocus(window, wParam, lParam);
      return 0;
    case WM_NCHITTEST:
      return hitTestFrame(window, frameOf(window), wParam, lParam);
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
        const int dpi = layoutDpiOf(window);
        model->movedTo(unscaledLength(r.left, dpi), unscaledLength(r.top, dpi));
      }
      return 0;
    case WM_DPICHANGED:
      changeDensity(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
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
      forgetLayoutDpi(window);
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
  HWND owner = model.parent && model.parent->native ? static_cast<HWND>(model.parent->native) : nullptr;
  int dpi = owner ? layoutDpiOf(owner) : systemDpi();
  const Rect r = scaledRect(model.rect(), dpi);
  HWND top = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, topWindowClass,
                             starsail::win32::wide(model.caption()).c_str(),
                             WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, r.left, r.top, r.width, r.height,
                             owner, nullptr, instance(), nullptr);
  if (!top) return;
  // Per-monitor density: the monitor the window landed on may differ from the system's.
  if (const int actual = dpiOfWindow(top); actual != dpi) {
    dpi = actual;
    const Rect again = scaledRect(model.rect(), dpi);
    SetWindowPos(top, nullptr, again.left, again.top, again.width, again.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  setLayoutDpi(top, dpi);
  // The main window opens where its layout puts it; every other one over the window the user
  // is looking at (its owner, else the program's window in front), never at the screen's corner.
  if (styleOf(model) != FrameStyle::main) centreOnWindow(top, owner ? owner : programWindowInFront(top));
  SetWindowLongPtrW(top, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&model));
  tagTopWindow(top, model.name());
  model.native = top;
  createControls(model, top);
  // Focus rectangles appear once the keyboard is used, as in the system's own windows.
  SendMessageW(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  showComplete(top, model);
  model.created();
  if (!modal) return;
  if (owner) EnableWindow(owner, FALSE);
  MSG msg;
  while (model.loaded() && GetMessageW(&msg, nullptr, 0, 0) > 0) dispatchMessage(msg);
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
