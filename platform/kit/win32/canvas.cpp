#include "platform/kit/win32/canvas.h"

#include <ole2.h>
#include <gdiplus.h>

#include <algorithm>

#include "platform/kit/win32/skin.h"
#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

BufferedPaint::BufferedPaint(HWND window) : window_(window) {
  screen_ = BeginPaint(window, &paint_);
  GetClientRect(window, &client_);
  memory_ = CreateCompatibleDC(screen_);
  bitmap_ = CreateCompatibleBitmap(screen_, std::max<LONG>(1, client_.right), std::max<LONG>(1, client_.bottom));
  previous_ = SelectObject(memory_, bitmap_);
}

BufferedPaint::~BufferedPaint() {
  BitBlt(screen_, 0, 0, client_.right, client_.bottom, memory_, 0, 0, SRCCOPY);
  SelectObject(memory_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
  EndPaint(window_, &paint_);
}

namespace {

Gdiplus::Color colourOf(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

void roundedPath(Gdiplus::GraphicsPath& path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL w, Gdiplus::REAL h,
                 Gdiplus::REAL r) {
  const Gdiplus::REAL d = std::min({r * 2, w, h});
  if (d <= 1) {
    path.AddRectangle(Gdiplus::RectF(x, y, w, h));
    return;
  }
  path.AddArc(x, y, d, d, 180, 90);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  path.CloseFigure();
}

}  // namespace

COLORREF mix(COLORREF from, COLORREF to, double amount) {
  auto channel = [amount](int a, int b) { return BYTE(a + (b - a) * amount + 0.5); };
  return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
             channel(GetBValue(from), GetBValue(to)));
}

void fillSolid(HDC dc, const RECT& area, COLORREF colour) { FillRect(dc, &area, brushOf(colour)); }

void fillRounded(HDC dc, const RECT& area, int radius, COLORREF fill, COLORREF border) {
  Gdiplus::Graphics g(dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  const auto x = Gdiplus::REAL(area.left), y = Gdiplus::REAL(area.top);
  const auto w = Gdiplus::REAL(area.right - area.left), h = Gdiplus::REAL(area.bottom - area.top);
  if (fill != noColour) {
    Gdiplus::GraphicsPath path;
    roundedPath(path, x, y, w, h, Gdiplus::REAL(radius));
    Gdiplus::SolidBrush brush(colourOf(fill));
    g.FillPath(&brush, &path);
  }
  if (border != noColour) {
    Gdiplus::GraphicsPath path;
    roundedPath(path, x + 0.5f, y + 0.5f, w - 1, h - 1, Gdiplus::REAL(radius));
    Gdiplus::Pen pen(colourOf(border), 1.0f);
    g.DrawPath(&pen, &path);
  }
}

void drawCircle(HDC dc, const RECT& area, COLORREF fill, COLORREF ring, float ringWidth) {
  // Small circles come out jagged from some renderers' anti-aliasing: drawn four times as large
  // and filtered down instead.
  constexpr int over = 4;
  const int size = std::min(area.right - area.left, area.bottom - area.top);
  if (size <= 0) return;
  Gdiplus::Bitmap large(size * over, size * over, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&large);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    const auto whole = Gdiplus::REAL(size * over);
    if (fill != noColour) {
      Gdiplus::SolidBrush brush(colourOf(fill));
      g.FillEllipse(&brush, 0.0f, 0.0f, whole, whole);
    }
    if (ring != noColour) {
      const Gdiplus::REAL width = ringWidth * over;
      Gdiplus::Pen pen(colourOf(ring), width);
      g.DrawEllipse(&pen, width / 2, width / 2, whole - width, whole - width);
    }
  }
  Gdiplus::Graphics g(dc);
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  const int left = (area.left + area.right - size) / 2, top = (area.top + area.bottom - size) / 2;
  g.DrawImage(&large, Gdiplus::Rect(left, top, size, size), 0, 0, size * over, size * over, Gdiplus::UnitPixel);
}

void drawGlyph(HDC dc, const RECT& area, Glyph glyph, COLORREF colour, float strokeWidth) {
  Gdiplus::Graphics g(dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  Gdiplus::Pen pen(colourOf(colour), strokeWidth);
  pen.SetStartCap(Gdiplus::LineCapRound);
  pen.SetEndCap(Gdiplus::LineCapRound);
  const Gdiplus::REAL cx = Gdiplus::REAL(area.left + area.right) / 2, cy = Gdiplus::REAL(area.top + area.bottom) / 2;
  const Gdiplus::REAL s = Gdiplus::REAL(std::min(area.right - area.left, area.bottom - area.top)) * 0.2f;
  switch (glyph) {
    case Glyph::menu:
      for (int row = -1; row <= 1; ++row) g.DrawLine(&pen, cx - s, cy + row * s * 0.7f, cx + s, cy + row * s * 0.7f);
      break;
    case Glyph::minimise: g.DrawLine(&pen, cx - s, cy, cx + s, cy); break;
    case Glyph::close:
      g.DrawLine(&pen, cx - s * 0.85f, cy - s * 0.85f, cx + s * 0.85f, cy + s * 0.85f);
      g.DrawLine(&pen, cx - s * 0.85f, cy + s * 0.85f, cx + s * 0.85f, cy - s * 0.85f);
      break;
    case Glyph::chevronDown: {
      const Gdiplus::PointF points[] = {{cx - s * 0.8f, cy - s * 0.4f}, {cx, cy + s * 0.4f}, {cx + s * 0.8f, cy - s * 0.4f}};
      g.DrawLines(&pen, points, 3);
      break;
    }
    case Glyph::tick: {
      const Gdiplus::PointF points[] = {{cx - s, cy}, {cx - s * 0.3f, cy + s * 0.7f}, {cx + s, cy - s * 0.7f}};
      g.DrawLines(&pen, points, 3);
      break;
    }
  }
}

void drawText(HDC dc, const std::wstring& text, RECT area, HFONT font, COLORREF colour, UINT format) {
  win32::Selection selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), int(text.size()), &area, format | DT_NOPREFIX);
}

RECT measureText(HDC dc, const std::wstring& text, RECT area, HFONT font, UINT format) {
  win32::Selection selected(dc, font);
  DrawTextW(dc, text.c_str(), int(text.size()), &area, format | DT_NOPREFIX | DT_CALCRECT);
  return area;
}

std::wstring windowText(HWND window) {
  std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

}  // namespace starsail::kit::win32r
