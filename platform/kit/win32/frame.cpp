/*
 * Sizes, paints and hit-tests the bands of a skinned window. frameFor turns a style into
 * device-pixel heights at the window's layout density, and both paintFrame and hitTestFrame work
 * from that Frame, so the area painted as banner is also the area that drags. A Frame holds plain
 * numbers, so it has to be made anew when the density changes.
 */
#include "platform/kit/win32/frame.h"

#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

int bannerLayoutHeight(FrameStyle style) {
  switch (style) {
    case FrameStyle::main: return 80;
    case FrameStyle::about: return 100;
    case FrameStyle::dialog: return 34;
    case FrameStyle::box: return 34;
  }
  return 34;
}

namespace {

void drawIcon(HDC dc, int left, int top, int size) {
  // Loaded without LR_SHARED, so the icon belongs to this function and is destroyed after drawing.
  const auto icon = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (!icon) return;
  DrawIconEx(dc, left, top, icon, size, size, 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
}

}  // namespace

const std::wstring& productName() {
  static const std::wstring name = [] {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW hands back a pointer into the resource itself. That
    // text need not end in a null, so the string is built from the returned length.
    const int length = LoadStringW(instance(), 1, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::wstring(text, size_t(length)) : std::wstring();
  }();
  return name;
}

Frame frameFor(HWND window, FrameStyle style) {
  return {style, px(window, bannerLayoutHeight(style)), style == FrameStyle::main ? px(window, 28) : 0};
}

void paintFrame(HWND window, HDC dc, const Frame& frame) {
  RECT client;
  GetClientRect(window, &client);
  const Palette& p = palette();
  const FontSet& f = fonts(layoutDpiOf(window));
  fillSolid(dc, RECT{0, 0, client.right, frame.bannerHeight}, p.banner);
  fillSolid(dc, RECT{0, frame.bannerHeight, client.right, client.bottom - frame.statusHeight}, p.body);
  if (frame.statusHeight > 0) fillSolid(dc, RECT{0, client.bottom - frame.statusHeight, client.right, client.bottom}, p.statusBar);
  // A hairline around the body, so a white window stands out on a white desktop.
  const RECT body{0, frame.bannerHeight, client.right, client.bottom};
  // The rectangle reaches the client's bottom, so the line also runs round the status band; it
  // comes after the fills, which would cover it.
  FrameRect(dc, &body, brushOf(p.border));
  const std::wstring caption = windowText(window);
  if (frame.style == FrameStyle::about) {
    const int icon = px(window, 56), margin = px(window, 24);
    const int top = (frame.bannerHeight - icon) / 2;
    drawIcon(dc, margin, top, icon);
    RECT name{margin * 2 + icon - px(window, 8), 0, client.right - margin, frame.bannerHeight};
    drawText(dc, productName(), name, f.headline, p.bannerText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    return;
  }
  const int margin = px(window, 10);
  // Only the main style centres its icon and caption in a band shorter than its banner: 33 of 80
  // layout pixels.
  const int titleBand = frame.style == FrameStyle::main ? px(window, 33) : frame.bannerHeight;
  int left = margin;
  {
    const int icon = px(window, 20);
    drawIcon(dc, left, (titleBand - icon) / 2, icon);
    left += icon + px(window, 8);
  }
  RECT text{left, 0, client.right - px(window, 110), titleBand};
  drawText(dc, caption, text, frame.style == FrameStyle::box ? f.bold : f.title, p.bannerText,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

LRESULT hitTestFrame(HWND window, const Frame& frame, WPARAM wParam, LPARAM lParam) {
  LRESULT hit = DefWindowProcW(window, WM_NCHITTEST, wParam, lParam);
  if (hit != HTCLIENT) return hit;
  // Screen coordinates are negative on a monitor left of or above the primary one, so both halves
  // are read as signed.
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ScreenToClient(window, &point);
  return point.y < frame.bannerHeight ? HTCAPTION : hit;
}

}  // namespace starsail::kit::win32r
