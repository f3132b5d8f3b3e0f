// Buttons of every kind, drawn flat: push buttons with rounded corners (the page's main action
// in the primary colour), the status bar's flat buttons, the toolbar's picture buttons on the
// banner, the caption buttons, radios as round markers, each with hover and pressed states and
// a focus ring for the keyboard. The native button keeps its behaviour, text and role.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "platform/kit/model_lock.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/kit/win32/skinned.h"

namespace starsail::kit::win32r {

namespace {

// Properties kept on the button's window: the look given to skinButton, and a mark that is present
// while the mouse is over it.
constexpr const wchar_t* lookProperty = L"StarSailLook";
constexpr const wchar_t* hoverProperty = L"StarSailHover";

struct ButtonState {
  bool hover, pressed, disabled, focused, checked;
};

// Apart from hover, the state is asked of the native button and the system at each paint, so the
// skin has no copy that could go stale. Focus counts only while the window's cues are not hidden,
// which keeps the ring away from mouse users.
ButtonState stateOfButton(HWND button) {
  const LRESULT state = SendMessageW(button, BM_GETSTATE, 0, 0);
  const LRESULT cues = SendMessageW(button, WM_QUERYUISTATE, 0, 0);
  return {GetPropW(button, hoverProperty) != nullptr, (state & BST_PUSHED) != 0, !IsWindowEnabled(button),
          GetFocus() == button && !(cues & UISF_HIDEFOCUS), (state & BST_CHECKED) != 0};
}

ButtonLook lookOf(HWND button) {
  // A look given to skinButton wins over the model. A missing property reads as 0, so fromModel
  // has to be 0 for the model to be consulted.
  if (auto given = ButtonLook(reinterpret_cast<INT_PTR>(GetPropW(button, lookProperty))); given != ButtonLook::fromModel)
    return given;
  const ControlState* c = stateOf(button);
  if (!c) return ButtonLook::push;
  ModelGuard guard(modelLock());
  switch (c->kind) {
    case Kind::toolbar: return ButtonLook::toolbar;
    case Kind::captionButtons: return ButtonLook::caption;
    case Kind::radio: return ButtonLook::radio;
    case Kind::iconList: return ButtonLook::primary;
    default: break;
  }
  if (c->primary) return ButtonLook::primary;
  // The parent is kept by name, so it is looked up among the window's controls; a button inside a
  // group box gets the status look. The primary flag was tested before, so it wins over this.
  if (c->window && !c->parent.empty())
    for (ControlState& other : c->window->controls())
      if (other.name == c->parent && other.kind == Kind::groupBox) return ButtonLook::status;
  return ButtonLook::push;
}

void paintPush(HWND button, HDC dc, const RECT& all, const ButtonState& s, bool primary) {
  const Palette& p = palette();
  COLORREF fill, border, text;
  // Disabled outranks pressed, and pressed outranks hover: a button held down under the mouse
  // takes the pressed fill.
  if (s.disabled) {
    fill = p.disabledFill, border = p.disabledFill, text = p.disabledText;
  } else if (primary) {
    fill = s.pressed ? p.primaryPressed : s.hover ? p.primaryHover : p.primary;
    border = fill, text = p.primaryText;
  } else {
    fill = s.pressed ? p.neutralPressed : s.hover ? p.neutralHover : p.neutral;
    border = s.hover || s.pressed ? p.primary : p.border, text = s.hover ? p.primary : p.text;
  }
  const int radius = px(button, 5);
  fillRounded(dc, all, radius, fill, border);
  if (s.focused) {
    // The ring lies inside the button's edge, so its corners get a smaller radius; the lower limit
    // of 1 keeps them rounded at small scales.
    RECT ring = all;
    InflateRect(&ring, -px(button, 3), -px(button, 3));
    fillRounded(dc, ring, std::max(1, radius - 2), noColour, primary ? p.primaryText : p.primary);
  }
  const FontSet& f = fonts(layoutDpiOf(button));
  // Only the height decides on the larger title font, not the button's look.
  const bool large = all.bottom - all.top >= px(button, 44);
  drawText(dc, windowText(button), all, large ? f.title : f.body, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void paintStatus(HWND button, HDC dc, const RECT& all, const ButtonState& s) {
  const Palette& p = palette();
  // At rest nothing is filled, so the backdrop painted by paintButton shows through.
  if (s.hover || s.pressed) fillSolid(dc, all, s.pressed ? p.neutralPressed : p.statusHover);
  if (s.focused) fillRounded(dc, all, px(button, 3), noColour, p.primary);
  drawText(dc, windowText(button), all, fonts(layoutDpiOf(button)).body, s.hover ? p.primary : p.mutedText,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

// The page shown by the window's first page control; 0 when it has none.
int shownPage(const ControlState& toolbar) {
  // Reads the model without locking, so the caller must hold the model lock, as paintToolbarButton
  // does. Page controls nested in another control are passed over.
  if (!toolbar.window) return 0;
  for (ControlState& c : toolbar.window->controls())
    if (c.kind == Kind::pageControl && c.parent.empty()) return c.value;
  return 0;
}

// The page a toolbar button shows: its own number unless the program said otherwise.
int pageOfButton(const ControlState& toolbar, int number) {
  // A negative entry, or none, means not given, while 0 is a given value. With itemPages {-1, 0,
  // 4}, button 1 shows page 1, button 2 gives 0, button 3 shows page 4 and button 5 shows page 5.
  const bool given = number >= 1 && number <= int(toolbar.itemPages.size()) && toolbar.itemPages[size_t(number - 1)] >= 0;
  return given ? toolbar.itemPages[size_t(number - 1)] : number;
}

void paintToolbarButton(HWND button, HDC dc, const RECT& all, const ButtonState& s) {
  const Palette& p = palette();
  const ControlState* c = stateOf(button);
  std::string picture;
  bool current = false;
  if (c) {
    // The picture's name is copied here, so the drawing below runs without the lock.
    ModelGuard guard(modelLock());
    const int number = partNumberOf(button);
    const int page = pageOfButton(*c, number);
    // Page 0 stands for no page. Without this test, a button with page 0 would be marked as
    // current in a window that has no page control.
    current = page != 0 && page == shownPage(*c);
    if (number >= 1 && number <= int(c->itemPictures.size())) picture = c->itemPictures[size_t(number - 1)];
  }
  const int radius = px(button, 6);
  if (current || s.hover || s.pressed)
    fillRounded(dc, all, radius, s.pressed ? p.bannerCurrent : current ? p.bannerCurrent : p.bannerHover);
  if (current) {
    const int bar = px(button, 3), inset = px(button, 14);
    fillRounded(dc, RECT{all.left + inset, all.bottom - bar, all.right - inset, all.bottom}, bar / 2, p.bannerText);
  }
  const FontSet& f = fonts(layoutDpiOf(button));
  const std::wstring text = windowText(button);
  RECT textBox = all;
  if (!picture.empty()) {
    const int icon = px(button, 24);
    const int left = (all.left + all.right - icon) / 2;
    drawPicture(dc, picture, RECT{left, all.top + px(button, 3), left + icon, all.top + px(button, 3) + icon});
    // The icon takes layout pixels 3 to 27 from the top, so the text starts at 28. Without a
    // picture the text is centred in the whole button.
    textBox.top = all.top + px(button, 28);
    textBox.bottom = all.bottom - px(button, 3);
  }
  drawText(dc, text, textBox, f.small, p.bannerText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (s.focused) fillRounded(dc, all, radius, noColour, p.bannerText);
}

void paintCaptionButton(HWND button, HDC dc, const RECT& all, const ButtonState& s, bool onBanner) {
  const Palette& p = palette();
  const int number = partNumberOf(button);
  // The boxClose look closes whatever its part number; among caption parts, 3 is close, 1 is menu
  // and other numbers get the minimise glyph.
  const bool close = lookOf(button) == ButtonLook::boxClose || number == 3;
  if (s.hover || s.pressed) fillRounded(dc, all, px(button, 4), close ? p.closeHover : p.bannerHover);
  const Glyph glyph = close ? Glyph::close : number == 1 ? Glyph::menu : Glyph::minimise;
  const COLORREF ink = onBanner || s.hover ? p.bannerText : p.text;
  drawGlyph(dc, all, glyph, ink, float(std::max(1, px(button, 1))) * 1.4f);
  if (s.focused) fillRounded(dc, all, px(button, 4), noColour, ink);
}

// The program's icon and name on the main window's banner, a way back to the home page.
void paintBrand(HWND button, HDC dc, const RECT& all, const ButtonState& s) {
  const Palette& p = palette();
  if (s.hover || s.pressed) fillRounded(dc, all, px(button, 4), s.pressed ? p.bannerCurrent : p.bannerHover);
  const int icon = px(button, 20), gap = px(button, 8), inset = px(button, 4);
  // Loaded at the size this button needs and not shared, so the handle must be destroyed after
  // each paint. If loading fails, only the icon is left out and the name keeps its place.
  const auto handle = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, icon, icon, LR_DEFAULTCOLOR));
  if (handle) {
    DrawIconEx(dc, all.left + inset, (all.top + all.bottom - icon) / 2, handle, icon, icon, 0, nullptr, DI_NORMAL);
    DestroyIcon(handle);
  }
  RECT text{all.left + inset + icon + gap, all.top, all.right, all.bottom};
  drawText(dc, windowText(button), text, fonts(layoutDpiOf(button)).title, p.bannerText,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (s.focused) fillRounded(dc, all, px(button, 4), noColour, p.bannerText);
}

void paintRadio(HWND button, HDC dc, const RECT& all, const ButtonState& s) {
  const Palette& p = palette();
  // The marker shrinks with a button lower than 15 layout pixels, so it is not cut off at top or
  // bottom.
  const int size = std::min<int>(px(button, 15), all.bottom - all.top);
  const int top = (all.top + all.bottom - size) / 2;
  const RECT mark{all.left, top, all.left + size, top + size};
  const float ring = float(std::max(1, px(button, 2)));
  if (s.checked) {
    drawCircle(dc, mark, s.disabled ? p.disabledText : p.primary, noColour, 0);
    RECT dot = mark;
    // Each side moves in by three tenths of the size, rounded towards zero: a size of 15 gives 4,
    // leaving a dot 7 wide.
    InflateRect(&dot, -size * 3 / 10, -size * 3 / 10);
    drawCircle(dc, dot, p.body, noColour, 0);
  } else {
    drawCircle(dc, mark, p.body, s.hover ? p.primary : p.border, ring);
  }
  RECT textBox{mark.right + px(button, 5), all.top, all.right, all.bottom};
  drawText(dc, windowText(button), textBox, fonts(layoutDpiOf(button)).body, s.disabled ? p.disabledText : p.text,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (s.focused) {
    RECT ring2 = mark;
    InflateRect(&ring2, px(button, 2), px(button, 2));
    drawCircle(dc, ring2, noColour, p.primary, 1.0f);
  }
}

void paintButton(HWND button, HDC dc) {
  // Comes first because rounded corners, resting status buttons and the space around a radio's
  // marker are not filled by the painters below.
  paintBackdrop(button, dc);
  RECT all;
  GetClientRect(button, &all);
  const ButtonState s = stateOfButton(button);
  // The look is worked out anew at each paint, so a change in the model shows at the next one.
  switch (lookOf(button)) {
    case ButtonLook::toolbar: paintToolbarButton(button, dc, all, s); break;
    case ButtonLook::caption: paintCaptionButton(button, dc, all, s, true); break;
    case ButtonLook::boxClose: paintCaptionButton(button, dc, all, s, true); break;
    case ButtonLook::radio: paintRadio(button, dc, all, s); break;
    case ButtonLook::brand: paintBrand(button, dc, all, s); break;
    case ButtonLook::status: paintStatus(button, dc, all, s); break;
    case ButtonLook::primary: paintPush(button, dc, all, s, true); break;
    default: paintPush(button, dc, all, s, false); break;
  }
}

// Takes over painting and hover tracking, and repaints after messages that may change the button's
// appearance. Clicks, keys and the rest still reach the native button through DefSubclassProc.
LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      BufferedPaint paint(button);
      paintButton(button, paint.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      // Lets another window print this button into its own context, as paintBackdrop does for a
      // see-through control lying above it.
      paintButton(button, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, so no blank box flashes up before WM_PAINT; the backdrop
      // covers the client area anyway.
      return 1;
    case WM_MOUSEMOVE:
      // The mark limits this to the first move of each visit. A TME_LEAVE request ends with the
      // WM_MOUSELEAVE it brings, which removes the mark, so the next visit asks again.
      if (!GetPropW(button, hoverProperty)) {
        SetPropW(button, hoverProperty, reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, button, 0};
        TrackMouseEvent(&track);
        InvalidateRect(button, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      RemovePropW(button, hoverProperty);
      InvalidateRect(button, nullptr, FALSE);
      // Posted, not sent, so the parent checks the hover after this message has been dealt with.
      PostMessageW(GetParent(button), recheckHoverMessage, 0, 0);  // an icon list item lit around it
      break;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE: {
      // The native button may draw itself at once; the skin draws over it right after.
      const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
      // Comes after the native handling, so the coming paint reads the new text, focus, pressed or
      // checked state.
      InvalidateRect(button, nullptr, FALSE);
      return result;
    }
    case WM_NCDESTROY:
      // Window properties must be removed before their window is gone. The message still goes on
      // to DefSubclassProc after the subclass is taken off, so the native button can clean up.
      RemovePropW(button, lookProperty);
      RemovePropW(button, hoverProperty);
      RemoveWindowSubclass(button, buttonProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

void skinButton(HWND button, ButtonLook look) {
  // Nothing is stored for fromModel, so a look given by an earlier call stays in force.
  if (look != ButtonLook::fromModel) SetPropW(button, lookProperty, reinterpret_cast<HANDLE>(INT_PTR(look)));
  // The same procedure and id on a second call replace the entry instead of adding one, so a
  // button can be skinned again to change its look.
  SetWindowSubclass(button, buttonProc, 0, 0);
}

}  // namespace starsail::kit::win32r
