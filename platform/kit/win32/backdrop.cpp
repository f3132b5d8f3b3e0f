/*
 * Paints what lies under a control by having other windows draw into its device context: the
 * parent's background first, then the siblings it overlaps. The origin is shifted for each so that
 * it draws in its own client coordinates, and the context is restored afterwards.
 * invalidateControl looks the other way, up the z-order, for see-through controls that must
 * repaint with the changed one.
 */
#include "platform/kit/win32/backdrop.h"

#include <vector>

#include "platform/kit/win32/renderer.h"

namespace starsail::kit::win32r {

namespace {

RECT placeInParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // Two points are the rectangle's corners. Parent coordinates make siblings' places directly
  // comparable.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool overlaps(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != 0;
}

// Draws a sibling into the DC of a window placed at fromPlace in their parent.
void printInto(HDC dc, HWND window, LPARAM flags, const RECT& fromPlace) {
  const RECT place = placeInParent(window);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  const int saved = SaveDC(dc);
  // With a child at left 100 and a sibling at 130, the sibling's own 0 lands at 30 in the child's
  // context.
  SetViewportOrgEx(dc, origin.x + place.left - fromPlace.left, origin.y + place.top - fromPlace.top, nullptr);
  IntersectClipRect(dc, 0, 0, place.right - place.left, place.bottom - place.top);
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
  RestoreDC(dc, saved);
}

}  // namespace

bool isSeeThrough(HWND control) {
  const ControlState* c = stateOf(control);
  // A part window inside a control can share its state; only the control's own native window
  // counts.
  return c && (c->kind == Kind::label || c->kind == Kind::pictureBox) && c->native == control;
}

void paintBackdrop(HWND child, HDC dc) {
  HWND parent = GetParent(child);
  if (!parent) return;
  const RECT place = placeInParent(child);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, origin.x - place.left, origin.y - place.top, nullptr);
  SendMessageW(parent, paintBackgroundMessage, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
  // Siblings beneath, bottom first, so the nearest one ends up on top.
  std::vector<HWND> beneath;
  for (HWND w = GetWindow(child, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w) && stateOf(w) && overlaps(placeInParent(w), place)) beneath.push_back(w);
  for (auto it = beneath.rbegin(); it != beneath.rend(); ++it)
    printInto(dc, *it, PRF_CLIENT | (isSeeThrough(*it) ? contentOnly : 0), place);
}

void invalidateControl(HWND control) {
  InvalidateRect(control, nullptr, FALSE);
  if (!GetParent(control)) return;
  const RECT place = placeInParent(control);
  for (HWND w = GetWindow(control, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
    if (IsWindowVisible(w) && isSeeThrough(w) && overlaps(placeInParent(w), place)) InvalidateRect(w, nullptr, FALSE);
}

}  // namespace starsail::kit::win32r
