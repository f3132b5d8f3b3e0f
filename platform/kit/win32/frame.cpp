#include "platform/kit/win32/frame.h"

#include "platform/kit/win32/skin.h"
#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

void paintFrame(HWND window, const Frame& frame, const std::function<RECT(HDC dc, const RECT& client)>& drawContent) {
  win32::PaintDc paint(window);
  HDC dc = paint.get();
  RECT client;
  GetClientRect(window, &client);
  const RECT banner{0, 0, client.right, frame.bannerHeight};
  const RECT body{0, frame.bannerHeight, client.right, client.bottom - frame.statusHeight};
  FillRect(dc, &banner, skin().bannerBrush.get());
  FillRect(dc, &body, skin().bodyBrush.get());
  if (frame.statusHeight > 0) {
    const RECT status{0, client.bottom - frame.statusHeight, client.right, client.bottom};
    FillRect(dc, &status, skin().statusBrush.get());
  }
  RECT captionBox = drawContent(dc, client);
  wchar_t caption[256];
  GetWindowTextW(window, caption, 256);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, skin().bannerText);
  win32::Selection font(dc, frame.captionFont);
  DrawTextW(dc, caption, -1, &captionBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT hitTestFrame(HWND window, const Frame& frame, WPARAM wParam, LPARAM lParam) {
  LRESULT hit = DefWindowProcW(window, WM_NCHITTEST, wParam, lParam);
  if (hit != HTCLIENT) return hit;
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ScreenToClient(window, &point);
  return point.y < frame.bannerHeight ? HTCAPTION : hit;
}

}  // namespace starsail::kit::win32r
