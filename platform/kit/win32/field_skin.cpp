// Fields: edit boxes and report lists with a flat one-pixel border (the primary colour while
// focused), report lists with striped rows and the skin's selection colour, and drop-down
// combo boxes drawn as a flat field with a chevron, their items owner-drawn.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/kit/dpi_scale.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/kit/win32/skinned.h"
#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

namespace {

bool hasFocusWithin(HWND window) {
  HWND focus = GetFocus();
  return focus && (focus == window || IsChild(window, focus));
}

// The border in the non-client pixel that WS_BORDER reserves.
void paintFlatBorder(HWND window) {
  RECT all;
  GetWindowRect(window, &all);
  OffsetRect(&all, -all.left, -all.top);
  const COLORREF colour = hasFocusWithin(window) ? palette().primary : palette().border;
  HDC dc = GetWindowDC(window);
  FrameRect(dc, &all, brushOf(colour));
  ReleaseDC(window, dc);
}

LRESULT CALLBACK borderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_NCPAINT: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      paintFlatBorder(window);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      paintFlatBorder(window);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, borderProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void paintCombo(HWND combo, HDC dc) {
  paintBackdrop(combo, dc);
  RECT all;
  GetClientRect(combo, &all);
  const Palette& p = palette();
  const bool enabled = IsWindowEnabled(combo);
  const bool focused = GetFocus() == combo || SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0);
  fillRounded(dc, all, px(combo, 4), enabled ? p.body : p.disabledFill, focused ? p.primary : p.border);
  std::wstring text;
  const LRESULT current = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (current != CB_ERR) {
    text.resize(size_t(std::max<LRESULT>(0, SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(current), 0))) + 1);
    text.resize(size_t(std::max<LRESULT>(0, SendMessageW(combo, CB_GETLBTEXT, WPARAM(current), reinterpret_cast<LPARAM>(text.data())))));
  }
  const int arrow = px(combo, 20);
  RECT textBox{all.left + px(combo, 8), all.top, all.right - arrow, all.bottom};
  drawText(dc, text, textBox, fonts(layoutDpiOf(combo)).body, enabled ? p.text : p.disabledText,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  drawGlyph(dc, RECT{all.right - arrow, all.top, all.right - px(combo, 4), all.bottom}, Glyph::chevronDown,
            enabled ? p.mutedText : p.disabledText, float(std::max(1, px(combo, 1))) * 1.3f);
}

LRESULT CALLBACK comboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      BufferedPaint paint(combo);
      paintCombo(combo, paint.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      paintCombo(combo, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case CB_SETCURSEL:
    case CB_RESETCONTENT:
    case CB_SHOWDROPDOWN:
    case WM_LBUTTONDOWN:
    case WM_KEYDOWN: {
      const LRESULT result = DefSubclassProc(combo, message, wParam, lParam);
      InvalidateRect(combo, nullptr, FALSE);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(combo, comboProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(combo, message, wParam, lParam);
}

}  // namespace

void skinEdit(HWND edit) {
  const int margin = px(edit, 6);
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
  SetWindowSubclass(edit, borderProc, 0, 0);
}

void skinReportList(HWND list) {
  const Palette& p = palette();
  ListView_SetBkColor(list, p.body);
  ListView_SetTextBkColor(list, p.body);
  ListView_SetTextColor(list, p.text);
  // A row as tall as a touch target: the list takes its row height from its small image list.
  HIMAGELIST rows = ImageList_Create(1, px(list, 26), ILC_COLOR32, 1, 0);
  if (HIMAGELIST old = ListView_SetImageList(list, rows, LVSIL_SMALL)) ImageList_Destroy(old);
  SetWindowSubclass(list, borderProc, 0, 0);
}

void skinCombo(HWND combo) { SetWindowSubclass(combo, comboProc, 0, 0); }

// Report lists: rows striped, the selected one in the skin's colour instead of the system's.
LRESULT customDrawReportList(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const int row = int(draw.nmcd.dwItemSpec);
      const bool selected = ListView_GetItemState(draw.nmcd.hdr.hwndFrom, row, LVIS_SELECTED) != 0;
      draw.nmcd.uItemState &= ~UINT(CDIS_SELECTED | CDIS_FOCUS);
      draw.clrText = palette().text;
      draw.clrTextBk = selected ? palette().rowSelected : row % 2 ? palette().rowStripe : palette().body;
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

bool measureComboItem(MEASUREITEMSTRUCT& item, int dpi) {
  if (item.CtlType != ODT_COMBOBOX) return false;
  item.itemHeight = UINT(scaledLength(item.itemID == UINT(-1) ? 20 : 24, dpi));
  return true;
}

bool drawComboItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_COMBOBOX) return false;
  const Palette& p = palette();
  const bool selected = item.itemState & ODS_SELECTED;
  fillSolid(item.hDC, item.rcItem, selected ? p.rowSelected : p.body);
  if (item.itemID == UINT(-1)) return true;
  HWND combo = item.hwndItem;
  std::wstring text(size_t(std::max<LRESULT>(0, SendMessageW(combo, CB_GETLBTEXTLEN, item.itemID, 0))) + 1, L'\0');
  text.resize(size_t(std::max<LRESULT>(0, SendMessageW(combo, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data())))));
  RECT box = item.rcItem;
  box.left += px(combo, 8);
  drawText(item.hDC, text, box, fonts(layoutDpiOf(combo)).body, p.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  return true;
}

}  // namespace starsail::kit::win32r
