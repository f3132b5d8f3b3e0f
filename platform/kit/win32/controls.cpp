// Native controls: creation from the model, property updates, and the events they report.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/kit/control.h"
#include "platform/kit/events.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

UINT_PTR timerIdOf(const ControlState& control);

namespace {

using starsail::win32::narrow;
using starsail::win32::wide;

constexpr const wchar_t* partProperty = L"StarSailPart";  // button number in a toolbar, page number, ...

HWND nativeOf(const ControlState& c) { return static_cast<HWND>(c.native); }

std::string partName(const ControlState& c, int number) { return c.name + "#" + std::to_string(number); }

HWND makeChild(const wchar_t* cls, const std::wstring& text, DWORD style, DWORD exStyle, const Rect& r, HWND parent) {
  HWND w = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, r.left, r.top,
                           r.width, r.height, parent, nullptr, instance(), nullptr);
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(skin().font.get()), FALSE);
  return w;
}

HWND makePart(const ControlState& owner, int number, const wchar_t* cls, const std::wstring& text, DWORD style,
              const Rect& r, HWND parent) {
  HWND w = makeChild(cls, text, style, 0, r, parent);
  tagWindow(w, partName(owner, number), const_cast<ControlState*>(&owner));
  SetPropW(w, partProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(number)));
  return w;
}

int partNumberOf(HWND w) { return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(w, partProperty))); }

HWND parentWindowOf(WindowModel& model, const ControlState& c, HWND top) {
  if (c.parent.empty()) return top;
  ControlState& parent = *model.control(c.parent).state();
  if (parent.kind == Kind::pageControl) return partOf(parent, c.page);
  return nativeOf(parent) ? nativeOf(parent) : top;
}

void createPages(ControlState& c, HWND self) {
  for (int page = 1; page <= int(c.items.size()); ++page)
    makePart(c, page, containerClass, wide(c.items[size_t(page - 1)]), WS_CLIPCHILDREN,
             {0, 0, c.rect.width, c.rect.height}, self);
}

void createToolbarButtons(ControlState& c, HWND self) {
  const int count = int(c.items.size());
  for (int n = 1; n <= count; ++n) {
    const int w = c.rect.width / (count ? count : 1);
    makePart(c, n, WC_BUTTONW, wide(c.items[size_t(n - 1)]), BS_PUSHBUTTON | BS_FLAT, {(n - 1) * w, 4, w - 4, c.rect.height - 8}, self);
  }
}

void createCaptionButtons(ControlState& c, HWND self) {
  const wchar_t* glyphs[] = {L"\x2261", L"\x2014", L"\x00D7"};  // menu, minimise, close
  for (int n = 1; n <= 3; ++n) makePart(c, n, WC_BUTTONW, glyphs[n - 1], BS_PUSHBUTTON | BS_FLAT, {(n - 1) * 30, 0, 28, 24}, self);
}

// The three caption buttons sit at the top right of the skinned window whatever their place.
Rect captionButtonsPlace(HWND top) {
  RECT all;
  GetClientRect(top, &all);
  return {all.right - 96, 6, 90, 24};
}

void createOne(WindowModel& model, ControlState& c, HWND top) {
  HWND parent = parentWindowOf(model, c, top);
  const std::wstring text = wide(c.caption);
  HWND w = nullptr;
  switch (c.kind) {
    case Kind::label: w = makeChild(WC_STATICW, text, SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0, c.rect, parent); break;
    case Kind::button:
    case Kind::superButton: w = makeChild(WC_BUTTONW, text, BS_PUSHBUTTON | BS_MULTILINE, 0, c.rect, parent); break;
    case Kind::radio: w = makeChild(WC_BUTTONW, text, BS_RADIOBUTTON, 0, c.rect, parent); break;
    case Kind::pictureBox: w = makeChild(pictureClass, L"", 0, 0, c.rect, parent); break;
    case Kind::progressBar:
      w = makeChild(PROGRESS_CLASSW, L"0", PBS_SMOOTH, 0, c.rect, parent);
      SendMessageW(w, PBM_SETRANGE32, 0, 100);
      break;
    case Kind::pageControl:
      w = makeChild(containerClass, L"1", WS_CLIPCHILDREN, 0, c.rect, parent);
      break;
    case Kind::groupBox:
    case Kind::toolbar: w = makeChild(containerClass, text, WS_CLIPCHILDREN, 0, c.rect, parent); break;
    case Kind::captionButtons: w = makeChild(containerClass, L"", WS_CLIPCHILDREN, 0, captionButtonsPlace(top), top); break;
    case Kind::iconList: w = makeChild(containerClass, L"", WS_CLIPCHILDREN | WS_VSCROLL, 0, c.rect, parent); break;
    case Kind::reportList:
      w = makeChild(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, c.rect, parent);
      ListView_SetExtendedListViewStyle(w, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
      break;
    case Kind::comboBox:
      w = makeChild(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL, 0,
                    {c.rect.left, c.rect.top, c.rect.width, c.rect.height * 8}, parent);
      break;
    case Kind::editBox: w = makeChild(WC_EDITW, text, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, c.rect, parent); break;
    case Kind::timer:
    case Kind::zip: return;
  }
  if (!w) return;
  tagWindow(w, c.name, &c);
  c.native = w;
  switch (c.kind) {
    case Kind::pageControl: createPages(c, w); break;
    case Kind::toolbar: createToolbarButtons(c, w); break;
    case Kind::captionButtons: createCaptionButtons(c, w); break;
    default: break;
  }
}

void applyPage(ControlState& c) {
  for (int page = 1; page <= int(c.items.size()); ++page)
    ShowWindow(partOf(c, page), page == c.value ? SW_SHOW : SW_HIDE);
  SetWindowTextW(nativeOf(c), std::to_wstring(c.value).c_str());
}

// The current row (value, from 1) selected and in view; 0 selects none.
void applyCurrentRow(ControlState& c) {
  HWND list = nativeOf(c);
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (c.value < 1 || c.value > int(c.rows.size())) return;
  ListView_SetItemState(list, c.value - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list, c.value - 1, FALSE);
}

void applyColumnsAndRows(ControlState& c) {
  HWND list = nativeOf(c);
  ListView_DeleteAllItems(list);
  while (ListView_DeleteColumn(list, 0)) {
  }
  for (size_t i = 0; i < c.columns.size(); ++i) {
    std::wstring caption = wide(c.columns[i].caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = c.columns[i].width;
    column.pszText = caption.data();
    ListView_InsertColumn(list, int(i), &column);
  }
  for (size_t row = 0; row < c.rows.size(); ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = int(row);
    std::wstring first = c.rows[row].empty() ? std::wstring() : wide(c.rows[row][0]);
    item.pszText = first.data();
    ListView_InsertItem(list, &item);
    for (size_t col = 1; col < c.rows[row].size(); ++col) {
      std::wstring cell = wide(c.rows[row][col]);
      ListView_SetItemText(list, int(row), int(col), cell.data());
    }
  }
  applyCurrentRow(c);
}

void applyComboItems(ControlState& c) {
  HWND combo = nativeOf(c);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (auto& item : c.items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
  SendMessageW(combo, CB_SETCURSEL, WPARAM(c.value - 1), 0);
}

// Icon list items: one panel per item holding its elements; element kinds 1 and 5 are
// pictures, 2 a button, 6 hidden, anything else text.
void applyIconItems(ControlState& c) {
  HWND list = nativeOf(c);
  for (HWND child = GetWindow(list, GW_CHILD); child;) {
    HWND next = GetWindow(child, GW_HWNDNEXT);
    untagTree(child);
    DestroyWindow(child);
    child = next;
  }
  int itemHeight = 0;
  for (auto& e : c.elements)
    if (e.kind != 6 && e.left < c.rect.width) itemHeight = std::max(itemHeight, e.top + std::min(e.height, 80));
  itemHeight = std::max(itemHeight, 40) + 8;
  for (size_t i = 0; i < c.iconItems.size(); ++i) {
    const int number = int(i + 1);
    HWND panel = makePart(c, number, containerClass, L"", WS_CLIPCHILDREN, {0, int(i) * itemHeight, c.rect.width - 18, itemHeight}, list);
    for (size_t e = 0; e < c.elements.size(); ++e) {
      const IconElement& el = c.elements[e];
      const int element = int(e + 1);
      if (el.kind == 6) continue;
      auto text = c.iconItems[i].texts.find(element);
      std::wstring caption = text == c.iconItems[i].texts.end() ? L"" : wide(text->second);
      Rect r{el.left, el.top, el.width, std::min(el.height, itemHeight - el.top)};
      HWND w;
      if (el.kind == 1 || el.kind == 5) {
        w = makeChild(pictureClass, L"", 0, 0, r, panel);
      } else if (el.kind == 2) {
        w = makeChild(WC_BUTTONW, caption, BS_PUSHBUTTON, 0, r, panel);
      } else {
        w = makeChild(WC_STATICW, caption, SS_LEFT | SS_NOPREFIX, 0, r, panel);
      }
      tagWindow(w, partName(c, number) + "#" + std::to_string(element), &c);
      SetPropW(w, partProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(number * 100 + element)));
    }
  }
  SCROLLINFO scroll{sizeof scroll, SIF_RANGE | SIF_PAGE, 0, int(c.iconItems.size()) * itemHeight, UINT(c.rect.height), 0, 0};
  SetScrollInfo(list, SB_VERT, &scroll, TRUE);
}

void reportCommand(HWND child, UINT code) {
  ControlState* c = stateOf(child);
  if (!c) return;
  Control control(c);
  switch (c->kind) {
    case Kind::toolbar:
    case Kind::captionButtons:
      if (code == BN_CLICKED) control.fire(event::itemClick, partNumberOf(child));
      break;
    case Kind::iconList:
      if (code == BN_CLICKED) {
        int part = partNumberOf(child);
        control.fire(event::itemClick, part / 100, part % 100);
      }
      break;
    case Kind::radio:
    case Kind::button:
      if (code == BN_CLICKED) userClicked(control);
      break;
    case Kind::superButton:
      if (code == BN_CLICKED) {
        control.fire(event::click);
        control.fire(event::versionClick);
      }
      break;
    case Kind::label:
      if (code == STN_CLICKED) control.fire(event::labelClick);
      break;
    case Kind::comboBox:
      if (code == CBN_SELCHANGE) {
        ModelGuard guard(modelLock());
        c->value = int(SendMessageW(child, CB_GETCURSEL, 0, 0)) + 1;
      }
      break;
    case Kind::editBox:
      if (code == EN_CHANGE) {
        std::wstring text(size_t(GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(size_t(GetWindowTextW(child, text.data(), int(text.size()))));
        ModelGuard guard(modelLock());
        c->caption = narrow(text);
      }
      break;
    default:
      break;
  }
}

}  // namespace

HWND partOf(const ControlState& control, int number) {
  for (HWND child = GetWindow(nativeOf(control), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (stateOf(child) == &control && partNumberOf(child) == number) return child;
  return nativeOf(control);
}

void createControls(WindowModel& model, HWND top) {
  ModelGuard guard(modelLock());
  for (ControlState& c : model.controls()) createOne(model, c, top);
  for (ControlState& c : model.controls())
    for (Property p : {Property::value, Property::visible, Property::disabled, Property::checked, Property::items,
                       Property::columns, Property::iconItems})
      applyProperty(c, p);
}

void applyProperty(ControlState& c, Property property) {
  ModelGuard guard(modelLock());
  HWND w = nativeOf(c);
  if (c.kind == Kind::timer && property == Property::value && c.window && c.window->native) {
    HWND top = static_cast<HWND>(c.window->native);
    if (c.value > 0) SetTimer(top, timerIdOf(c), UINT(c.value), nullptr);
    else KillTimer(top, timerIdOf(c));
    return;
  }
  if (!w) return;
  switch (property) {
    case Property::caption:
      if (c.kind != Kind::pageControl && c.kind != Kind::toolbar) SetWindowTextW(w, wide(c.caption).c_str());
      break;
    case Property::visible: ShowWindow(w, c.visible ? SW_SHOW : SW_HIDE); break;
    case Property::disabled:
      EnableWindow(w, !c.disabled);
      for (HWND part = GetWindow(w, GW_CHILD); part; part = GetWindow(part, GW_HWNDNEXT)) EnableWindow(part, !c.disabled);
      break;
    case Property::checked: SendMessageW(w, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0); break;
    case Property::picture: InvalidateRect(w, nullptr, TRUE); break;
    case Property::value:
      if (c.kind == Kind::pageControl) applyPage(c);
      else if (c.kind == Kind::progressBar) {
        SendMessageW(w, PBM_SETPOS, WPARAM(c.value), 0);
        SetWindowTextW(w, std::to_wstring(c.value).c_str());
      } else if (c.kind == Kind::comboBox) SendMessageW(w, CB_SETCURSEL, WPARAM(c.value - 1), 0);
      else if (c.kind == Kind::reportList) applyCurrentRow(c);
      break;
    case Property::items:
      if (c.kind == Kind::comboBox) applyComboItems(c);
      break;
    case Property::columns:
    case Property::rows:
      if (c.kind == Kind::reportList) applyColumnsAndRows(c);
      break;
    case Property::iconItems:
      if (c.kind == Kind::iconList) applyIconItems(c);
      break;
    case Property::geometry: MoveWindow(w, c.rect.left, c.rect.top, c.rect.width, c.rect.height, TRUE); break;
  }
}

bool handleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (lParam) reportCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      result = 0;
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      ControlState* c = stateOf(header->hwndFrom);
      if (c && c->kind == Kind::reportList && (header->code == NM_DBLCLK || header->code == NM_CLICK)) {
        auto* activate = reinterpret_cast<NMITEMACTIVATE*>(lParam);
        if (activate->iItem >= 0) {
          // The user's row becomes the current one before its handler reads it.
          { ModelGuard guard(modelLock()); c->value = activate->iItem + 1; }
          Control(c).fire(event::rowActivated, activate->iItem + 1);
        }
      }
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, skin().text);
      ControlState* own = stateOf(window);
      const bool status = own && own->kind == Kind::groupBox;
      result = reinterpret_cast<LRESULT>((status ? skin().statusBrush : skin().bodyBrush).get());
      return true;
    }
    default:
      return false;
  }
}

LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (handleCommonMessage(window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT all;
      GetClientRect(window, &all);
      ControlState* own = stateOf(window);
      bool banner = own && (own->kind == Kind::toolbar || own->kind == Kind::captionButtons);
      bool status = own && own->kind == Kind::groupBox;
      FillRect(reinterpret_cast<HDC>(wParam), &all,
               (banner ? skin().bannerBrush : status ? skin().statusBrush : skin().bodyBrush).get());
      return 1;
    }
    case WM_VSCROLL: {
      SCROLLINFO info{sizeof info, SIF_ALL};
      GetScrollInfo(window, SB_VERT, &info);
      int pos = info.nPos;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: pos -= 30; break;
        case SB_LINEDOWN: pos += 30; break;
        case SB_PAGEUP: pos -= int(info.nPage); break;
        case SB_PAGEDOWN: pos += int(info.nPage); break;
        case SB_THUMBTRACK: pos = info.nTrackPos; break;
        default: break;
      }
      pos = std::max(0, std::min(pos, info.nMax - int(info.nPage) + 1));
      if (pos != info.nPos) {
        ScrollWindowEx(window, 0, info.nPos - pos, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        info.fMask = SIF_POS;
        info.nPos = pos;
        SetScrollInfo(window, SB_VERT, &info, TRUE);
      }
      return 0;
    }
    case WM_DESTROY:
      untagWindow(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK pictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      win32::PaintDc paint(window);
      RECT all;
      GetClientRect(window, &all);
      FillRect(paint.get(), &all, skin().bodyBrush.get());
      ControlState* c = stateOf(window);
      std::string bytes;
      if (c) {
        ModelGuard guard(modelLock());
        if (c->kind == Kind::pictureBox) {
          bytes = c->picture;
        } else if (c->kind == Kind::iconList) {
          int part = partNumberOf(window);
          size_t item = size_t(part / 100);
          if (item >= 1 && item <= c->iconItems.size()) {
            auto& pictures = c->iconItems[item - 1].pictures;
            auto it = pictures.find(part % 100);
            if (it != pictures.end()) bytes = it->second;
          }
        }
      }
      drawPicture(paint.get(), bytes, all);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONUP:
      if (ControlState* c = stateOf(window); c && c->kind == Kind::pictureBox) Control(c).fire(event::labelClick);
      return 0;
    case WM_DESTROY:
      untagWindow(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace starsail::kit::win32r
