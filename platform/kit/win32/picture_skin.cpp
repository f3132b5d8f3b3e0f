// Picture boxes: see-through, the picture fitted into the box, and animated GIFs stepping
// through their frames on a timer of the picture's own delays.
#include <windows.h>

#include <map>

#include "platform/kit/events.h"
#include "platform/kit/frame_clock.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/control.h"

namespace starsail::kit::win32r {

namespace {

constexpr UINT_PTR frameTimer = 1;

struct Animation {
  std::string bytes;
  ULONGLONG started = 0;
};

// The animation of each picture window that shows a picture of several frames.
std::map<HWND, Animation>& animations() {
  static std::map<HWND, Animation> all;
  return all;
}

std::string pictureOf(HWND window) {
  ControlState* c = stateOf(window);
  if (!c) return {};
  ModelGuard guard(modelLock());
  return c->kind == Kind::pictureBox ? c->picture : std::string();
}

// The frame to show now; arms the timer for the next one when the picture is animated.
int currentFrame(HWND window, const std::string& bytes) {
  const std::vector<int> delays = frameDelays(bytes);
  auto& all = animations();
  if (delays.size() < 2) {
    if (all.erase(window)) KillTimer(window, frameTimer);
    return 0;
  }
  Animation& a = all[window];
  if (a.bytes != bytes) a = {bytes, GetTickCount64()};
  const FrameClock clock(delays);
  const long long elapsed = static_cast<long long>(GetTickCount64() - a.started);
  SetTimer(window, frameTimer, UINT(clock.msUntilNext(elapsed)), nullptr);
  return clock.frameAt(elapsed);
}

void paintPicture(HWND window, HDC dc, bool withBackdrop) {
  if (withBackdrop) paintBackdrop(window, dc);
  RECT all;
  GetClientRect(window, &all);
  const std::string bytes = pictureOf(window);
  drawPicture(dc, bytes, all, currentFrame(window, bytes));
}

}  // namespace

LRESULT CALLBACK pictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      BufferedPaint paint(window);
      paintPicture(window, paint.dc(), true);
      return 0;
    }
    case WM_PRINTCLIENT:
      paintPicture(window, reinterpret_cast<HDC>(wParam), !(lParam & contentOnly));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam == frameTimer) {
        KillTimer(window, frameTimer);
        // A hidden picture waits for its next paint to go on.
        if (IsWindowVisible(window)) invalidateControl(window);
      }
      return 0;
    case WM_LBUTTONUP:
      if (ControlState* c = stateOf(window); c && c->kind == Kind::pictureBox) Control(c).fire(event::labelClick);
      return 0;
    case WM_DESTROY:
      KillTimer(window, frameTimer);
      animations().erase(window);
      untagWindow(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace starsail::kit::win32r
