// Icon list boxes: one panel per item that draws the item's pictures and texts where the item
// layout puts them, highlights under the mouse, and holds the item's button (element 7) as a
// real button. The list scrolls by pixels, eased towards where the wheel or the scroll bar
// sends it.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/dpi_scale.h"
#include "platform/kit/icon_item_layout.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/kit/win32/skinned.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

namespace {

using starsail::win32::wide;

constexpr int buttonElement = 7;
constexpr UINT_PTR easeTimer = 7;
constexpr int easeStepMs = 15;
constexpr const wchar_t* hoverProperty = L"StarSailHover";

// The two values differ only while a glide is under way; easeStep moves position until it meets
// target.
struct Scroll {
  int position = 0;  // device pixels from the top of the first item
  int target = 0;
};

// Looking a list up with [] creates its entry at the top position, so no registration is needed;
// WM_DESTROY erases it.
std::map<HWND, Scroll>& scrolls() {
  static std::map<HWND, Scroll> all;
  return all;
}

// Measures one line of each font with a tall ideograph and a letter that hangs below the baseline,
// then converts to layout pixels. Rounding up keeps the line from being cut: at twice the layout
// density, 33 device pixels become 17, not 16.
TextMetrics metricsAt(int dpi) {
  win32::WindowDc screen(nullptr);
  auto lineOf = [&](HFONT font) {
    const RECT r = measureText(screen.get(), L"国g", RECT{0, 0, 1000, 1000}, font, DT_SINGLELINE);
    return (int(r.bottom - r.top) * layoutDpi + dpi - 1) / dpi;  // whole layout pixels, rounded up
  };
  const FontSet& f = fonts(dpi);
  return {lineOf(f.body) + 1, lineOf(f.bold) + 2};
}

// The client width leaves out the scroll bar, so items are laid out narrower while it shows.
int listWidthOf(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  return unscaledLength(client.right, layoutDpiOf(list));
}

// Element numbers start at 1 while the vector starts at 0, so elements[e] is number e + 1. The
// function reads the model without locking it: callers hold modelLock. The result is in layout
// pixels and callers scale it to the device.
ItemLayout layoutOf(const ControlState& c, size_t item, int listWidth, int dpi) {
  std::vector<bool> shown(c.elements.size(), false);
  const IconItem& content = c.iconItems[item];
  for (size_t e = 0; e < c.elements.size(); ++e) {
    const int element = int(e + 1);
    auto text = content.texts.find(element);
    auto picture = content.pictures.find(element);
    // A large picture always has its place: a missing one shows the placeholder.
    shown[e] = (text != content.texts.end() && !text->second.empty()) ||
               (picture != content.pictures.end() && !picture->second.empty()) ||
               c.elements[e].kind == iconElementPicture;
  }
  return layoutIconItem(c.elements, shown, listWidth, metricsAt(dpi));
}

HWND listOf(HWND panel) { return GetParent(panel); }

// Works in two passes, because the scroll position can only be limited once the total height is
// known. The first pass measures each panel's item, the second stacks the panels from -position
// downwards.
void placeItems(HWND list) {
  ControlState* c = stateOf(list);
  if (!c) return;
  const int dpi = layoutDpiOf(list);
  RECT client;
  GetClientRect(list, &client);
  std::vector<std::pair<HWND, int>> panels;
  int total = 0;
  // New child windows go to the bottom of the Z order, so this walk meets the panels in item
  // order. SWP_NOZORDER below keeps it that way.
  for (HWND panel = GetWindow(list, GW_CHILD); panel; panel = GetWindow(panel, GW_HWNDNEXT)) {
    const int item = partNumberOf(panel);
    int height = 0;
    {
      ModelGuard guard(modelLock());
      if (item >= 1 && item <= int(c->iconItems.size()))
        height = scaledLength(layoutOf(*c, size_t(item - 1), listWidthOf(list), dpi).height, dpi);
    }
    panels.emplace_back(panel, height);
    total += height;
  }
  // Items that now fit (the list grew, or lost items) leave nothing to scroll.
  Scroll& s = scrolls()[list];
  // With items 500 high in a client area of 200, a position of 400 comes back to 300. The target
  // is limited too, or a running glide would aim past the end.
  s.position = std::clamp(s.position, 0, std::max(0, total - int(client.bottom)));
  s.target = std::clamp(s.target, 0, std::max(0, total - int(client.bottom)));
  int y = -s.position;
  for (auto [panel, height] : panels) {
    SetWindowPos(panel, nullptr, 0, y, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    y += height;
  }
  // No scroll bar when every item fits: setting the range hides it then (and shows it again
  // when the items outgrow the list; the width it takes or gives back lays the items out again).
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, total - 1), UINT(client.bottom),
                  s.position, 0};
  SetScrollInfo(list, SB_VERT, &info, TRUE);
}

// The inverse of the range placeItems sets, where nMax is the total height less one. For a total
// of 500 and a page of 200 that is 499 - 200 + 1 = 300, the position at which the last item
// touches the bottom.
int maxPosition(HWND list) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE};
  GetScrollInfo(list, SB_VERT, &info);
  return std::max(0, info.nMax - int(info.nPage) + 1);
}

// Moves the panels themselves along with the pixels: going from 100 to 130 shifts them by -30. The
// stored position must change with them, as placeItems stacks the panels from it. The target is
// left to the caller.
void scrollTo(HWND list, int position) {
  Scroll& s = scrolls()[list];
  position = std::clamp(position, 0, maxPosition(list));
  if (position == s.position) return;
  ScrollWindowEx(list, 0, s.position - position, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
  s.position = position;
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(list, SB_VERT, &info, TRUE);
}

// Eases towards the target: a third of the way each step, so a wheel notch glides.
void easeTowards(HWND list, int target) {
  Scroll& s = scrolls()[list];
  s.target = std::clamp(target, 0, maxPosition(list));
  // Setting a timer that already runs under this id replaces it, so a new target during a glide
  // just redirects it.
  SetTimer(list, easeTimer, easeStepMs, nullptr);
}

void easeStep(HWND list) {
  Scroll& s = scrolls()[list];
  const int distance = s.target - s.position;
  if (distance == 0) {
    KillTimer(list, easeTimer);
    return;
  }
  // Whole-number division gives 0 for the last two pixels, so the step is then one pixel and the
  // glide still arrives. A distance of 100 shrinks by 33, 22, 15 and so on.
  const int step = distance / 3 != 0 ? distance / 3 : (distance > 0 ? 1 : -1);
  scrollTo(list, s.position + step);
  if (scrolls()[list].position == s.target) KillTimer(list, easeTimer);
}

// Kept apart from the elements because paintBackgroundMessage asks for this layer alone.
void paintPanelBackground(HWND panel, HDC dc) {
  RECT all;
  GetClientRect(panel, &all);
  const Palette& p = palette();
  fillSolid(dc, all, GetPropW(panel, hoverProperty) ? p.rowHover : p.body);
  fillSolid(dc, RECT{all.left + px(panel, 8), all.bottom - 1, all.right - px(panel, 8), all.bottom}, p.border);
}

void paintPanel(HWND panel, HDC dc) {
  paintPanelBackground(panel, dc);
  const Palette& p = palette();
  ControlState* c = stateOf(panel);
  const int item = partNumberOf(panel);
  if (!c) return;
  // Held to the end of painting, since content refers into the model's own item and is not a copy.
  ModelGuard guard(modelLock());
  // A panel whose item is gone from the model shows its background only.
  if (item < 1 || item > int(c->iconItems.size())) return;
  const int dpi = layoutDpiOf(panel);
  const FontSet& f = fonts(dpi);
  const IconItem& content = c->iconItems[size_t(item - 1)];
  for (const PlacedElement& placed : layoutOf(*c, size_t(item - 1), listWidthOf(listOf(panel)), dpi).placed) {
    const Rect r = scaledRect(placed.rect, dpi);
    const RECT box{r.left, r.top, r.left + r.width, r.top + r.height};
    if (placed.kind == iconElementPicture || placed.kind == iconElementSmallPicture) {
      auto it = content.pictures.find(placed.element);
      const bool drawn = it != content.pictures.end() && drawPicture(dc, it->second, box);
      // A small picture that is missing or cannot be drawn leaves its place empty; only the large
      // one gets a placeholder.
      if (!drawn && placed.kind == iconElementPicture) drawPicturePlaceholder(dc, box, scaledLength(6, dpi));
    } else if (placed.kind != iconElementButton) {
      auto it = content.texts.find(placed.element);
      if (it == content.texts.end()) continue;
      // Vertical centring works for a single line only. Longer texts wrap from the top, and
      // DT_EDITCONTROL leaves out a last line that would be cut in half.
      const UINT format = placed.lines > 1 ? DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS
                                           : DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
      drawText(dc, wide(it->second), box, placed.title ? f.bold : f.body, placed.title ? p.text : p.mutedText, format);
    }
  }
}

void setHover(HWND panel, bool hover) {
  // The property's presence is the hover state. Leaving early when nothing changes matters because
  // each mouse move calls this, and a redraw every time would be wasted.
  if ((GetPropW(panel, hoverProperty) != nullptr) == hover) return;
  if (hover) SetPropW(panel, hoverProperty, reinterpret_cast<HANDLE>(1));
  else RemovePropW(panel, hoverProperty);
  // The button is a child window, so it has to be redrawn along with the background that changed
  // around it.
  RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The mouse left the panel or its button: the highlight stays only while it is over either.
void recheckHover(HWND panel) {
  // Moving onto the button also counts as leaving the panel, so the message alone proves nothing.
  // The cursor is compared with the panel's rectangle, both in screen coordinates.
  POINT at;
  GetCursorPos(&at);
  RECT r;
  GetWindowRect(panel, &r);
  setHover(panel, PtInRect(&r, at) != 0);
}

// Copies the texts under the lock and creates the windows after releasing it. The item number
// starts at 1 and must exist in the model. Both windows are created with no size; placeItems and
// placeButton give them one.
HWND makePanel(ControlState& c, HWND list, int item) {
  std::string title;
  std::string button;
  bool hasButton = false;
  {
    ModelGuard guard(modelLock());
    const IconItem& content = c.iconItems[size_t(item - 1)];
    for (const PlacedElement& placed : layoutOf(c, size_t(item - 1), listWidthOf(list), layoutDpiOf(list)).placed)
      if (placed.title) title = content.texts.at(placed.element);
    // A button is made only when the item has a caption for element 7 and the layout really
    // defines that element as a button.
    if (auto it = content.texts.find(buttonElement); it != content.texts.end() && !it->second.empty() &&
                                                     int(c.elements.size()) >= buttonElement &&
                                                     c.elements[buttonElement - 1].kind == iconElementButton) {
      button = it->second;
      hasButton = true;
    }
  }
  HWND panel = CreateWindowExW(WS_EX_CONTROLPARENT, iconItemClass, wide(title).c_str(),
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, list, nullptr,
                               instance(), nullptr);
  tagPart(panel, c, item);
  if (hasButton) {
    HWND b = CreateWindowExW(0, WC_BUTTONW, wide(button).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                             panel, nullptr, instance(), nullptr);
    SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(fonts(layoutDpiOf(list)).body), FALSE);
    // The number combines item and element: the button of item 3 is part 307.
    tagPart(b, c, item * 100 + buttonElement, partName(c, item) + "#" + std::to_string(buttonElement));
    skinButton(b);
  }
  return panel;
}

// Takes the panel's first child as the button, the only child makePanel gives it. Another child
// window in the panel would break this and refreshButtonCaption.
void placeButton(HWND panel) {
  HWND button = GetWindow(panel, GW_CHILD);
  ControlState* c = stateOf(panel);
  if (!button || !c) return;
  ModelGuard guard(modelLock());
  const int item = partNumberOf(panel);
  const int dpi = layoutDpiOf(panel);
  for (const PlacedElement& placed : layoutOf(*c, size_t(item - 1), listWidthOf(listOf(panel)), dpi).placed)
    if (placed.element == buttonElement) {
      const Rect r = scaledRect(placed.rect, dpi);
      // The font is sent again on each placing, as the density may have changed since the button
      // was made.
      SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts(dpi).body), FALSE);
      SetWindowPos(button, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// An item's button caption may change after the item was added (the check marks what the
// machine cannot install): the button follows its element 7.
void refreshButtonCaption(ControlState& c, HWND panel) {
  HWND button = GetWindow(panel, GW_CHILD);
  if (!button) return;
  std::wstring caption;
  {
    ModelGuard guard(modelLock());
    const int item = partNumberOf(panel);
    if (item < 1 || item > int(c.iconItems.size())) return;
    const auto& texts = c.iconItems[size_t(item - 1)].texts;
    auto it = texts.find(buttonElement);
    if (it == texts.end()) return;
    caption = wide(it->second);
  }
  wchar_t shown[256] = L"";
  GetWindowTextW(button, shown, 256);
  // Setting an unchanged caption would only repaint the button.
  if (caption != shown) SetWindowTextW(button, caption.c_str());
}

}  // namespace

// Brings the panels in line with the model. With 3 panels and 5 items it adds panels 4 and 5; with
// 5 panels and 2 items it destroys all five, returns to the top and makes two new ones. Every
// panel, old or new, is then placed and refreshed.
void applyIconItems(ControlState& c) {
  HWND list = static_cast<HWND>(c.native);
  std::vector<HWND> panels;
  // The handles are gathered first, because destroying a window during the walk would lose the way
  // to the next one.
  for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) panels.push_back(child);
  size_t count;
  {
    ModelGuard guard(modelLock());
    count = c.iconItems.size();
  }
  // Items are only ever appended or all cleared: keep the panels that still stand for an item.
  if (panels.size() > count) {
    for (HWND panel : panels) {
      untagTree(panel);
      DestroyWindow(panel);
    }
    panels.clear();
    scrolls()[list] = {};
  }
  for (size_t item = panels.size() + 1; item <= count; ++item) panels.push_back(makePanel(c, list, int(item)));
  placeItems(list);
  for (HWND panel : panels) {
    refreshButtonCaption(c, panel);
    placeButton(panel);
    InvalidateRect(panel, nullptr, FALSE);
  }
}

// Returns true when the message is dealt with and result is its answer. WM_SIZE and WM_DESTROY do
// their work here and still return false, so the caller can carry on with them.
bool iconListMessage(HWND list, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_VSCROLL: {
      SCROLLINFO info{sizeof info, SIF_ALL};
      GetScrollInfo(list, SB_VERT, &info);
      const int line = px(list, 40);
      // Steps count from the target, not from the position on screen, so quick clicks add up while
      // the list is still gliding.
      int target = scrolls()[list].target;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: target -= line; break;
        case SB_LINEDOWN: target += line; break;
        case SB_PAGEUP: target -= int(info.nPage); break;
        case SB_PAGEDOWN: target += int(info.nPage); break;
        case SB_TOP: target = 0; break;
        // This lies past the last valid position; easeTowards limits it.
        case SB_BOTTOM: target = info.nMax; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          // The thumb follows the hand at once.
          KillTimer(list, easeTimer);
          // nTrackPos holds the full thumb position, where the message itself carries only 16
          // bits. The target moves along, so the next wheel turn starts from here.
          scrolls()[list].target = info.nTrackPos;
          scrollTo(list, info.nTrackPos);
          return true;
        default: return true;
      }
      easeTowards(list, target);
      return true;
    }
    case WM_MOUSEWHEEL: {
      // The value is the raw wheel delta, WHEEL_DELTA for a full notch. Multiplying before
      // dividing lets finer wheels count: a delta of 30 with a 90-pixel notch moves 22 pixels.
      // Turning the wheel forward is positive and scrolls up, hence the subtraction.
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam);
      easeTowards(list, scrolls()[list].target - notches * px(list, 90) / WHEEL_DELTA);
      return true;
    }
    case WM_TIMER:
      if (wParam != easeTimer) return false;
      easeStep(list);
      return true;
    case WM_SIZE:
      placeItems(list);
      return false;
    case WM_DESTROY:
      KillTimer(list, easeTimer);
      // Window handles get reused, so an entry left behind could give a later list this one's
      // position.
      scrolls().erase(list);
      return false;
    default:
      return false;
  }
}

LRESULT CALLBACK iconItemProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The button sends these two to its parent, the panel, so they go to the common handling first;
  // what that declines ends up in DefWindowProcW.
  if (message == WM_COMMAND || message == WM_CTLCOLORBTN) {
    if (handleCommonMessage(panel, message, wParam, lParam, result)) return result;
  }
  switch (message) {
    case WM_PAINT: {
      BufferedPaint paint(panel);
      paintPanel(panel, paint.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      paintPanel(panel, reinterpret_cast<HDC>(wParam));
      return 0;
    case paintBackgroundMessage:
      paintPanelBackground(panel, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Painting covers the whole panel, so erasing first would only flicker.
      return 1;
    case WM_MOUSEMOVE: {
      // Leave tracking ends once it has reported, so each move asks for it again.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, panel, 0};
      TrackMouseEvent(&track);
      setHover(panel, true);
      return 0;
    }
    case WM_MOUSELEAVE:
    case recheckHoverMessage:
      recheckHover(panel);
      return 0;
    case WM_DESTROY:
      // Properties a program has set on a window must be removed before the window is gone.
      RemovePropW(panel, hoverProperty);
      untagWindow(panel);
      return 0;
    default:
      return DefWindowProcW(panel, message, wParam, lParam);
  }
}

}  // namespace starsail::kit::win32r
