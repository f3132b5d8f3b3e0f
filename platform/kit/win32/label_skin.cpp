// Labels: see-through text that never paints over its neighbours. A single line is centred
// in the label's height; longer text wraps; a picture placed inside the label's area (the home
// page's logo beside its title) pushes the text to its right; over a progress bar the text
// turns white where the bar is filled, so the percentage stays readable.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit/model_lock.h"
#include "platform/kit/path_ellipsis.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/kit/win32/skinned.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

namespace {

using starsail::win32::narrow;
using starsail::win32::wide;

constexpr int headlineHeight = 56;  // a single-line label at least this tall gets the headline font

struct LabelText {
  std::wstring text;  // what is drawn: the caption, or a path cut to fit
  HFONT font;
  RECT area;    // where DrawText is given the text
  UINT format;
  RECT drawn;   // where the glyphs land
  COLORREF colour;
};

RECT placeOf(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A field (combo or edit box) right after the label on its row: the label names it, so its
// text stands against it.
bool namesFieldToItsRight(HWND label) {
  const RECT self = placeOf(label);
  const int reach = px(label, 8);
  for (HWND w = GetWindow(GetParent(label), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    const ControlState* c = stateOf(w);
    if (w == label || !c || (c->kind != Kind::comboBox && c->kind != Kind::editBox) || !IsWindowVisible(w)) continue;
    const RECT r = placeOf(w);
    const bool sameRow = r.top < self.bottom && self.top < r.top + (self.bottom - self.top);
    if (sameRow && r.left >= self.right - reach && r.left <= self.right + reach) return true;
  }
  return false;
}

// The left edge the text starts at: after any picture that sits at the label's left side.
int textLeft(HWND label, const RECT& client) {
  const RECT self = placeOf(label);
  int left = 0;
  for (HWND w = GetWindow(GetParent(label), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    const ControlState* c = stateOf(w);
    if (w == label || !c || c->kind != Kind::pictureBox || !IsWindowVisible(w)) continue;
    RECT r = placeOf(w), both;
    if (!IntersectRect(&both, &r, &self) || r.left - self.left > client.right / 2) continue;
    left = std::max(left, int(r.right - self.left) + px(label, 10));
  }
  return left;
}

LabelText layOut(HWND label, HDC dc) {
  RECT client;
  GetClientRect(label, &client);
  std::wstring text = windowText(label);
  const FontSet& f = fonts(layoutDpiOf(label));
  int layoutHeight = 0;
  bool link = false, centred = false;
  {
    ModelGuard guard(modelLock());
    if (const ControlState* c = stateOf(label)) layoutHeight = c->rect.height, link = c->link, centred = c->centred;
  }
  const bool oneLine = text.find(L'\n') == std::wstring::npos;
  LabelText t{text, oneLine && layoutHeight >= headlineHeight ? f.headline : f.body, client, 0, {}, palette().text};
  t.area.left = std::min<LONG>(textLeft(label, client), client.right);
  if (link && oneLine) {
    // A link stays on one line in the link colour; a path too long for it loses its middle.
    t.colour = palette().primary;
    const LONG room = t.area.right - t.area.left;
    t.text = wide(shortenPath(narrow(text), [&](const std::string& candidate) {
      const RECT r = measureText(dc, wide(candidate), t.area, t.font, DT_SINGLELINE);
      return r.right - r.left <= room;
    }));
    const RECT measured = measureText(dc, t.text, t.area, t.font, DT_SINGLELINE);
    const RECT line = measureText(dc, L"国", t.area, t.font, DT_SINGLELINE);
    const int width = std::min<LONG>(measured.right - measured.left, room), height = line.bottom - line.top;
    const int top = (client.bottom - height) / 2;
    t.format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    t.drawn = text.empty() ? RECT{t.area.left, 0, t.area.left, 0} : RECT{t.area.left, top, t.area.left + width, top + height};
    return t;
  }
  RECT measured = measureText(dc, text, t.area, t.font, DT_WORDBREAK | DT_EDITCONTROL);
  RECT oneLineBox = measureText(dc, L"国", t.area, t.font, DT_SINGLELINE);
  if (oneLine && t.font == f.body && measured.bottom - measured.top > oneLineBox.bottom - oneLineBox.top) {
    // A line a little too long for its label stays one line in the compact size.
    const RECT compact = measureText(dc, text, t.area, f.compact, DT_SINGLELINE);
    if (compact.right <= t.area.right) {
      t.font = f.compact;
      measured = compact;
      oneLineBox = measureText(dc, L"国", t.area, t.font, DT_SINGLELINE);
    }
  }
  const int lineHeight = oneLineBox.bottom - oneLineBox.top;
  const int width = std::min<LONG>(measured.right - measured.left, t.area.right - t.area.left);
  const int height = std::min<LONG>(measured.bottom - measured.top, client.bottom);
  if (text.empty()) {
    t.drawn = {t.area.left, 0, t.area.left, 0};
  } else if (height <= lineHeight) {
    t.format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    const int top = (client.bottom - lineHeight) / 2;
    t.drawn = {t.area.left, top, t.area.left + width, top + lineHeight};
    if (oneLine && namesFieldToItsRight(label)) {
      t.area.right = std::max<LONG>(t.area.left + width, client.right - px(label, 6));
      t.format |= DT_RIGHT;
      t.drawn = {t.area.right - width, top, t.area.right, top + lineHeight};
    }
  } else {
    // Wrapped text: the block is centred in the label's height, cut at its bottom.
    t.format = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
    t.area.top = std::max<LONG>(0, (client.bottom - height) / 2);
    t.drawn = {t.area.left, t.area.top, t.area.left + width, t.area.top + height};
  }
  if (centred && !text.empty()) {
    t.format |= DT_CENTER;
    const LONG shift = ((t.area.right - t.area.left) - width) / 2;
    OffsetRect(&t.drawn, t.area.left + shift - t.drawn.left, 0);
  }
  return t;
}

void keepTextRect(HWND label, const RECT& drawn) {
  SetPropW(label, textTopLeftProperty, reinterpret_cast<HANDLE>(ULONG_PTR(DWORD(MAKELONG(drawn.left, drawn.top)))));
  SetPropW(label, textBottomRightProperty, reinterpret_cast<HANDLE>(ULONG_PTR(DWORD(MAKELONG(drawn.right, drawn.bottom)))));
}

// The filled parts of the progress bars beneath the label, in its client coordinates.
std::vector<RECT> filledBeneath(HWND label) {
  std::vector<RECT> filled;
  const RECT self = placeOf(label);
  for (HWND w = GetWindow(label, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    const ControlState* c = stateOf(w);
    if (!c || c->kind != Kind::progressBar || !IsWindowVisible(w)) continue;
    RECT bar = placeOf(w);
    const int value = int(SendMessageW(w, PBM_GETPOS, 0, 0));
    bar.right = bar.left + (bar.right - bar.left) * std::clamp(value, 0, 100) / 100;
    OffsetRect(&bar, -self.left, -self.top);
    filled.push_back(bar);
  }
  return filled;
}

void paintLabel(HWND label, HDC dc, bool withBackdrop) {
  if (withBackdrop) paintBackdrop(label, dc);
  const LabelText t = layOut(label, dc);
  keepTextRect(label, t.drawn);
  const std::wstring& text = t.text;
  const COLORREF colour = IsWindowEnabled(label) ? t.colour : palette().disabledText;
  const std::vector<RECT> filled = filledBeneath(label);
  const int saved = SaveDC(dc);
  for (const RECT& r : filled) ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  drawText(dc, text, t.area, t.font, colour, t.format);
  RestoreDC(dc, saved);
  for (const RECT& r : filled) {
    const int inside = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    drawText(dc, text, t.area, t.font, palette().primaryText, t.format);
    RestoreDC(dc, inside);
  }
}

LRESULT CALLBACK labelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      BufferedPaint paint(label);
      paintLabel(label, paint.dc(), true);
      return 0;
    }
    case WM_PRINTCLIENT:
      paintLabel(label, reinterpret_cast<HDC>(wParam), !(lParam & contentOnly));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT: {
      // The static control would paint the new text at once, opaque; the text is ours to draw.
      const LRESULT done = DefWindowProcW(label, message, wParam, lParam);
      refreshLabel(label);
      return done;
    }
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(label, nullptr, FALSE);
      break;
    case WM_SETCURSOR: {
      bool link = false;
      {
        ModelGuard guard(modelLock());
        if (const ControlState* c = stateOf(label)) link = c->link;
      }
      if (!link || !IsWindowEnabled(label)) break;
      SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649) /* IDC_HAND */));
      return TRUE;
    }
    case WM_NCDESTROY:
      RemovePropW(label, textTopLeftProperty);
      RemovePropW(label, textBottomRightProperty);
      RemoveWindowSubclass(label, labelProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

void refreshLabel(HWND label) {
  win32::WindowDc dc(label);
  keepTextRect(label, layOut(label, dc.get()).drawn);
  InvalidateRect(label, nullptr, FALSE);
}

void skinLabel(HWND label) {
  SetWindowSubclass(label, labelProc, 0, 0);
  refreshLabel(label);
}

}  // namespace starsail::kit::win32r
