/*
 * Supplies the drawing primitives of the skinned controls, all working on a device context the
 * caller hands in. A control's paint goes into an off-screen bitmap that BufferedPaint copies to
 * the window when it is destroyed, so all drawing has to happen while that object is alive. Filled
 * shapes are painted into an enlarged GDI+ picture and filtered down, while glyphs are stroked
 * straight onto the target. Text goes through DrawTextW, with measuring and drawing sharing the
 * same flags so that their results agree. GDI+ must have been started before any shape or glyph is
 * drawn.
 */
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
  // The bitmap is made compatible with the screen DC because a fresh memory DC holds a monochrome
  // bitmap and would yield another one. A side of 0, as in a minimised window, is raised to 1 so
  // the bitmap is still a real colour one.
  bitmap_ = CreateCompatibleBitmap(screen_, std::max<LONG>(1, client_.right), std::max<LONG>(1, client_.bottom));
  previous_ = SelectObject(memory_, bitmap_);
}

// The order matters: the copy needs the bitmap still selected, a bitmap can't be deleted while a
// DC holds it, and EndPaint comes last because it gives up screen_.
BufferedPaint::~BufferedPaint() {
  BitBlt(screen_, 0, 0, client_.right, client_.bottom, memory_, 0, 0, SRCCOPY);
  SelectObject(memory_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
  EndPaint(window_, &paint_);
}

namespace {

// Always opaque. noColour has to be ruled out beforehand, since its bytes would come out here as
// plain white.
Gdiplus::Color colourOf(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

void roundedPath(Gdiplus::GraphicsPath& path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL w, Gdiplus::REAL h,
                 Gdiplus::REAL r) {
  // The arc diameter is capped by both sides: radius 10 in a 30 by 12 box gives min(20, 30, 12) =
  // 12, so the short ends become half circles. At 1 or below no curve would show, and a plain
  // rectangle avoids arcs of no size.
  const Gdiplus::REAL d = std::min({r * 2, w, h});
  if (d <= 1) {
    path.AddRectangle(Gdiplus::RectF(x, y, w, h));
    return;
  }
  // Angles run clockwise from the right. Each arc begins where the previous side ends, GDI+ joins
  // them with straight lines, and CloseFigure adds the left side.
  path.AddArc(x, y, d, d, 180, 90);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  path.CloseFigure();
}

}  // namespace

// An amount of 0 gives `from` and 1 gives `to`; nothing clamps it, so callers stay within that
// range. The 0.5 turns truncation into rounding: 100 towards 200 at 0.25 is 125.5, stored as 125.
COLORREF mix(COLORREF from, COLORREF to, double amount) {
  auto channel = [amount](int a, int b) { return BYTE(a + (b - a) * amount + 0.5); };
  return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
             channel(GetBValue(from), GetBValue(to)));
}

void fillSolid(HDC dc, const RECT& area, COLORREF colour) { FillRect(dc, &area, brushOf(colour)); }

namespace {

// Curves are drawn four times as large and filtered down: the anti-aliasing of some renderers
// (Wine's among them) leaves filled curves jagged and their corners lopsided, while a
// filtered picture comes out smooth and the same on every side. `paint` draws in the area's
// own pixels, from 0,0.
template <class Paint>
void drawOversampled(HDC dc, const RECT& area, Paint paint) {
  constexpr int over = 4;
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  Gdiplus::Bitmap large(width * over, height * over, PixelFormat32bppARGB);
  {
    // This Graphics lives in its own block so that it is finished with the large bitmap before the
    // bitmap is drawn from below.
    Gdiplus::Graphics g(&large);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    // Whatever the shape leaves untouched stays transparent, so the target shows through outside
    // the corners.
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    g.ScaleTransform(Gdiplus::REAL(over), Gdiplus::REAL(over));
    paint(g, Gdiplus::REAL(width), Gdiplus::REAL(height));
  }
  Gdiplus::Graphics g(dc);
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.DrawImage(&large, Gdiplus::Rect(area.left, area.top, width, height), 0, 0, width * over, height * over,
              Gdiplus::UnitPixel);
}

}  // namespace

void fillRounded(HDC dc, const RECT& area, int radius, COLORREF fill, COLORREF border) {
  drawOversampled(dc, area, [&](Gdiplus::Graphics& g, Gdiplus::REAL w, Gdiplus::REAL h) {
    if (fill != noColour) {
      Gdiplus::GraphicsPath path;
      roundedPath(path, 0, 0, w, h, Gdiplus::REAL(radius));
      Gdiplus::SolidBrush brush(colourOf(fill));
      g.FillPath(&brush, &path);
    }
    if (border != noColour) {
      Gdiplus::GraphicsPath path;
      // A pen is centred on its path, so the path is moved in by half a pixel and the one-pixel
      // border covers exactly the outermost pixels instead of being cut in half.
      roundedPath(path, 0.5f, 0.5f, w - 1, h - 1, Gdiplus::REAL(radius));
      Gdiplus::Pen pen(colourOf(border), 1.0f);
      g.DrawPath(&pen, &path);
    }
  });
}

void drawCircle(HDC dc, const RECT& area, COLORREF fill, COLORREF ring, float ringWidth) {
  const int size = std::min(area.right - area.left, area.bottom - area.top);
  if (size <= 0) return;
  // Centres the square in the area: in 40 by 30 the size is 30, left is (0 + 40 - 30) / 2 = 5 and
  // top is 0.
  const int left = (area.left + area.right - size) / 2, top = (area.top + area.bottom - size) / 2;
  drawOversampled(dc, RECT{left, top, left + size, top + size}, [&](Gdiplus::Graphics& g, Gdiplus::REAL whole, Gdiplus::REAL) {
    if (fill != noColour) {
      Gdiplus::SolidBrush brush(colourOf(fill));
      g.FillEllipse(&brush, 0.0f, 0.0f, whole, whole);
    }
    if (ring != noColour) {
      Gdiplus::Pen pen(colourOf(ring), ringWidth);
      // Inset by half the pen: a ring of width 2 in a circle of 30 runs along 1 to 29 and so
      // covers 0 to 30.
      g.DrawEllipse(&pen, ringWidth / 2, ringWidth / 2, whole - ringWidth, whole - ringWidth);
    }
  });
}

void drawGlyph(HDC dc, const RECT& area, Glyph glyph, COLORREF colour, float strokeWidth) {
  Gdiplus::Graphics g(dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  Gdiplus::Pen pen(colourOf(colour), strokeWidth);
  pen.SetStartCap(Gdiplus::LineCapRound);
  pen.SetEndCap(Gdiplus::LineCapRound);
  const Gdiplus::REAL cx = Gdiplus::REAL(area.left + area.right) / 2, cy = Gdiplus::REAL(area.top + area.bottom) / 2;
  // Half the width of most glyphs, taken from the shorter side: a 34 by 28 button gives 5.6, so a
  // line from -s to +s is about 11 pixels long.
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
    case Glyph::picture: {
      // A landscape: two hills and a sun.
      const Gdiplus::PointF hills[] = {{cx - s * 1.2f, cy + s * 0.7f}, {cx - s * 0.4f, cy - s * 0.2f}, {cx + s * 0.1f, cy + s * 0.35f},
                                       {cx + s * 0.5f, cy}, {cx + s * 1.2f, cy + s * 0.7f}};
      g.DrawLines(&pen, hills, 5);
      g.DrawEllipse(&pen, cx + s * 0.35f, cy - s * 0.9f, s * 0.5f, s * 0.5f);
      break;
    }
    case Glyph::tick: {
      const Gdiplus::PointF points[] = {{cx - s, cy}, {cx - s * 0.3f, cy + s * 0.7f}, {cx + s, cy - s * 0.7f}};
      g.DrawLines(&pen, points, 3);
      break;
    }
  }
}

void drawPicturePlaceholder(HDC dc, const RECT& area, int radius) {
  const Palette& p = palette();
  fillRounded(dc, area, radius, p.neutral, p.border);
  // The stroke grows with the height only above 54 pixels; 72 gives 2, and anything lower stays at
  // 1.5.
  const float stroke = std::max(1.5f, float(area.bottom - area.top) / 36.0f);
  drawGlyph(dc, area, Glyph::picture, p.disabledText, stroke);
}

void drawText(HDC dc, const std::wstring& text, RECT area, HFONT font, COLORREF colour, UINT format) {
  win32::Selection selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  // DT_NOPREFIX keeps an ampersand as a character instead of underlining the letter after it. The
  // DC keeps the background mode and text colour set here.
  DrawTextW(dc, text.c_str(), int(text.size()), &area, format | DT_NOPREFIX);
}

RECT measureText(HDC dc, const std::wstring& text, RECT area, HFONT font, UINT format) {
  win32::Selection selected(dc, font);
  DrawTextW(dc, text.c_str(), int(text.size()), &area, format | DT_NOPREFIX | DT_CALCRECT);
  return area;
}

std::wstring windowText(HWND window) {
  // One more than the length, for the terminating null that GetWindowTextW writes; its return
  // value leaves the null out, so the resize cuts it off again.
  std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

}  // namespace starsail::kit::win32r
