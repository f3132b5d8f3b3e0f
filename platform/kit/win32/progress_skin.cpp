// Progress bars: a flat rounded track filled in the primary colour.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/skin.h"
#include "platform/kit/win32/skinned.h"

namespace starsail::kit::win32r {

namespace {

void paintProgress(HWND bar, HDC dc) {
  paintBackdrop(bar, dc);
  RECT all;
  GetClientRect(bar, &all);
  // The radius never exceeds half the height: a bar 6 pixels high gets at most 3, which rounds its
  // ends fully.
  const int radius = std::min<int>(px(bar, 4), all.bottom / 2);
  fillRounded(dc, all, radius, palette().track);
  const int value = std::clamp(int(SendMessageW(bar, PBM_GETPOS, 0, 0)), 0, 100);
  RECT filled = all;
  // Integer division rounds down: 37 in a bar 200 pixels wide fills 74, while 1 in a bar 50 wide
  // gives 0 and no fill is drawn.
  filled.right = all.left + (all.right - all.left) * value / 100;
  if (filled.right > filled.left) {
    const int saved = SaveDC(dc);
    // The whole track shape is painted again under a clip, so the fill follows the track's rounded
    // left end and has a straight right edge until it reaches the right corners.
    IntersectClipRect(dc, filled.left, filled.top, filled.right, filled.bottom);
    fillRounded(dc, all, radius, palette().primary);
    RestoreDC(dc, saved);
  }
}

LRESULT CALLBACK progressProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      BufferedPaint paint(bar);
      paintProgress(bar, paint.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      paintProgress(bar, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT: {
      // The control must move first, because painting reads the position back with PBM_GETPOS.
      const LRESULT previous = DefSubclassProc(bar, message, wParam, lParam);
      invalidateControl(bar);  // and the percentage label over it
      return previous;
    }
    // The message still goes on to the control's own procedure after the subclass is removed.
    case WM_NCDESTROY:
      RemoveWindowSubclass(bar, progressProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(bar, message, wParam, lParam);
}

}  // namespace

void skinProgress(HWND bar) { SetWindowSubclass(bar, progressProc, 0, 0); }

}  // namespace starsail::kit::win32r
