// Fields: edit boxes and report lists with a flat one-pixel border (the primary colour while
// focused), report lists with striped rows and the skin's selection colour, and drop-down
// combo boxes drawn as a flat field with a chevron, their items owner-drawn.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit/column_width.h"
#include "platform/kit/dpi_scale.h"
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

// Room around a cell's text, both sides together: the list view keeps a few device pixels there
// whatever the density; a little more, growing with it.
int cellTextMargins(HWND list) { return px(list, 10) + 4; }

bool hasFocusWithin(HWND window) {
  HWND focus = GetFocus();
  return focus && (focus == window || IsChild(window, focus));
}

// The flat border in the outermost pixel (WS_BORDER's for report lists, the skin's own for edit boxes).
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

// The report list's header, flat: each caption between the margins its column's width allows
// for (columnWidth), a hairline between the columns and under the row.
LRESULT customDrawHeader(NMCUSTOMDRAW& draw) {
  const Palette& p = palette();
  HWND header = draw.hdr.hwndFrom;
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
      const RECT item = draw.rc;
      fillSolid(draw.hdc, item, p.statusBar);
      fillSolid(draw.hdc, RECT{item.right - 1, item.top + px(header, 5), item.right, item.bottom - px(header, 5)}, p.border);
      fillSolid(draw.hdc, RECT{item.left, item.bottom - 1, item.right, item.bottom}, p.border);
      wchar_t caption[128] = {};
      HDITEMW query{};
      query.mask = HDI_TEXT;
      query.pszText = caption;
      query.cchTextMax = int(std::size(caption));
      Header_GetItem(header, int(draw.dwItemSpec), &query);
      const int margin = px(header, headerTextMargin);
      const HFONT font = fonts(layoutDpiOf(header)).body;
      RECT textBox{item.left + margin, item.top, item.right - margin, item.bottom - 1};
      drawText(draw.hdc, caption, textBox, font, p.mutedText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      // What the caption needs with its margins, kept for whoever checks the layout.
      const RECT needed = measureText(draw.hdc, caption, RECT{0, 0, 10000, 1000}, font, DT_SINGLELINE);
      SetPropW(header, headerCaptionWidthProperty(int(draw.dwItemSpec)).c_str(),
               reinterpret_cast<HANDLE>(INT_PTR(needed.right - needed.left + 2 * margin)));
      return CDRF_SKIPDEFAULT;
    }
    case CDDS_POSTPAINT: {
      // The header past the last column.
      RECT all, last{};
      GetClientRect(header, &all);
      const int count = Header_GetItemCount(header);
      if (count > 0) Header_GetItemRect(header, count - 1, &last);
      if (last.right < all.right) {
        fillSolid(draw.hdc, RECT{last.right, all.top, all.right, all.bottom}, p.statusBar);
        fillSolid(draw.hdc, RECT{last.right, all.bottom - 1, all.right, all.bottom}, p.border);
      }
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

// The header tells the list, not the list's parent, how to draw it.
LRESULT CALLBACK reportListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == ListView_GetHeader(list) && header->code == NM_CUSTOMDRAW)
        return customDrawHeader(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
      break;
    }
    case WM_NCDESTROY:
      if (HWND header = ListView_GetHeader(list))
        for (int i = 0, count = Header_GetItemCount(header); i < count; ++i)
          RemovePropW(header, headerCaptionWidthProperty(i).c_str());
      RemoveWindowSubclass(list, reportListProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

int lineHeightOf(HWND edit) {
  win32::WindowDc dc(edit);
  win32::Selection selected(dc.get(), reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.get(), &metrics);
  return std::max<int>(1, metrics.tmHeight);
}

bool isMultiLine(HWND edit) { return (GetWindowLongPtrW(edit, GWL_STYLE) & ES_MULTILINE) != 0; }

// A text box of several lines shows its scroll bar only while its text is longer than it.
// Showing the bar narrows the text, which then wraps into as many lines or more, and hiding it
// does the reverse: the choice never flips back.
void fitScrollBar(HWND edit) {
  RECT text{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  const bool longer = int(SendMessageW(edit, EM_GETLINECOUNT, 0, 0)) * lineHeightOf(edit) > text.bottom - text.top;
  const bool shown = (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0;
  if (longer != shown) ShowScrollBar(edit, SB_VERT, longer);
}

// A one-line text box keeps its line in the middle of its height, as a label beside it does:
// the space above and below the line belongs to the frame.
void centreLine(HWND edit, RECT& client) {
  const int spare = (client.bottom - client.top) - lineHeightOf(edit);
  if (spare <= 1) return;
  client.top += spare / 2;
  client.bottom -= spare - spare / 2;
}

// The frame around the text (above and below a single line, and the system's edge), in the
// field's colour.
void paintFieldFrame(HWND edit) {
  RECT window, client;
  GetWindowRect(edit, &window);
  GetClientRect(edit, &client);
  MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  OffsetRect(&window, -window.left, -window.top);
  if (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) client.right += GetSystemMetrics(SM_CXVSCROLL);
  HDC dc = GetWindowDC(edit);
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  fillSolid(dc, window, palette().body);
  RestoreDC(dc, saved);
  ReleaseDC(edit, dc);
}

LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      RECT& client = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
      InflateRect(&client, -1, -1);  // the flat border's pixel
      if (!isMultiLine(edit)) centreLine(edit, client);
      return result;
    }
    case WM_NCPAINT: {
      // The frame is ours: the field's colour and the flat border, no system edge around the
      // text (the scroll bar of a long text stays the system's).
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      paintFieldFrame(edit);
      paintFlatBorder(edit);
      return result;
    }
    case WM_NCHITTEST: {
      // A click above or below the line still lands in the field.
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      return result == HTNOWHERE || result == HTBORDER ? HTCLIENT : result;
    }
    case WM_SETFONT: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      // The line's height changed with the font: the frame is measured again.
      SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      if (isMultiLine(edit)) fitScrollBar(edit);
      return result;
    }
    case WM_SETTEXT:
    case WM_SIZE:
    case WM_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      if (isMultiLine(edit)) fitScrollBar(edit);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, editProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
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
  SetWindowSubclass(edit, editProc, 0, 0);
  SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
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
  SetWindowSubclass(list, reportListProc, 0, 0);
}

void fitReportColumns(HWND list, const std::vector<std::vector<std::string>>& rows) {
  HWND header = ListView_GetHeader(list);
  const int count = header ? Header_GetItemCount(header) : 0;
  if (count == 0) return;
  const HFONT font = fonts(layoutDpiOf(list)).body;
  win32::WindowDc dc(list);
  std::vector<int> widths, needed;
  for (int i = 0; i < count; ++i) {
    wchar_t caption[128] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = caption;
    item.cchTextMax = int(std::size(caption));
    Header_GetItem(header, i, &item);
    widths.push_back(item.cxy);
    auto textWidth = [&](const std::wstring& text) {
      const RECT r = measureText(dc.get(), text, RECT{0, 0, 10000, 1000}, font, DT_SINGLELINE);
      return int(r.right - r.left);
    };
    int need = textWidth(caption) + 2 * px(list, headerTextMargin);
    for (const auto& row : rows)
      if (size_t(i) < row.size() && !row[size_t(i)].empty())
        need = std::max(need, textWidth(win32::wide(row[size_t(i)])) + cellTextMargins(list));
    needed.push_back(need);
  }
  RECT client;
  GetClientRect(list, &client);
  const std::vector<int> fitted = fitColumns(widths, needed, int(client.right));
  for (int i = 0; i < count; ++i)
    if (fitted[size_t(i)] != widths[size_t(i)]) ListView_SetColumnWidth(list, i, fitted[size_t(i)]);
}

int reportColumnWidth(HWND list, int layoutWidth, const std::wstring& caption) {
  win32::WindowDc dc(list);
  const RECT text = measureText(dc.get(), caption, RECT{0, 0, 10000, 1000}, fonts(layoutDpiOf(list)).body, DT_SINGLELINE);
  return columnWidth(layoutWidth, int(text.right - text.left), layoutDpiOf(list));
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
