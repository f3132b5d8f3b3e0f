// Native controls: creation from the model at the window's density, property updates, and
// the events they report.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/kit/control.h"
#include "platform/kit/dpi_scale.h"
#include "platform/kit/events.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/reading_order.h"
#include "platform/kit/win32/backdrop.h"
#include "platform/kit/win32/canvas.h"
#include "platform/kit/win32/dpi.h"
#include "platform/kit/win32/menu_skin.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/kit/win32/skinned.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

UINT_PTR timerIdOf(const ControlState& control);

namespace {

using starsail::win32::narrow;
using starsail::win32::wide;

constexpr const wchar_t* partProperty = L"StarSailPart";  // button number in a toolbar, page number, ...
constexpr int captionButtonWidth = 34;
constexpr int captionButtonHeight = 28;
constexpr int multiLineEditHeight = 40;  // an edit box taller than this holds several lines

HWND nativeOf(const ControlState& c) { return static_cast<HWND>(c.native); }

// Children start with no size; placeOne and the functions it calls give them their place later.
// The font is chosen from the parent's density, because the child doesn't exist yet when the size
// is needed.
HWND makeChild(const wchar_t* cls, const std::wstring& text, DWORD style, DWORD exStyle, HWND parent) {
  HWND w = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                           nullptr, instance(), nullptr);
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fonts(layoutDpiOf(parent)).body), FALSE);
  return w;
}

void moveTo(HWND w, const Rect& layout) {
  const Rect r = deviceRect(w, layout);
  SetWindowPos(w, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A child of a page control goes into the window of its page, numbered from 1, and any other child
// into its parent's own window. createControls fills in `native` as it walks the model, so a
// parent has to come before its children there.
HWND parentWindowOf(WindowModel& model, const ControlState& c, HWND top) {
  if (c.parent.empty()) return top;
  ControlState& parent = *model.control(c.parent).state();
  if (parent.kind == Kind::pageControl) return partOf(parent, c.page);
  return nativeOf(parent) ? nativeOf(parent) : top;
}

bool windowHasToolbar(WindowModel& model) {
  for (const ControlState& c : model.controls())
    if (c.kind == Kind::toolbar) return true;
  return false;
}

// The main window's icon and name on its banner: a part of the caption buttons that sits on
// the window itself, at the banner's top left.
HWND brandOf(const ControlState& c, HWND top) {
  // The brand carries the state of the caption buttons but is a child of the top window, so
  // partOf, which looks only inside the control's own window, can't find it.
  for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (stateOf(child) == &c && partNumberOf(child) == event::captionBrand) return child;
  return nullptr;
}

void placeBrand(HWND brand) {
  HWND top = GetParent(brand);
  const std::wstring caption = windowText(brand);
  win32::WindowDc dc(brand);
  // The generous area keeps the caption from being limited. The title font already matches the
  // density, so the measured width is added as it is and only the fixed 40 units go through px.
  const RECT text = measureText(dc.get(), caption, RECT{0, 0, 10000, 1000}, fonts(layoutDpiOf(top)).title, DT_SINGLELINE);
  // Icon, gap and text, with a little room on both sides for the hover.
  const int width = px(top, 4 + 20 + 8 + 8) + int(text.right - text.left);
  SetWindowPos(brand, HWND_TOP, px(top, 6), px(top, 2), width, px(top, 29), SWP_NOACTIVATE);
}

// The caption buttons sit at the top right of the skinned window whatever their place: menu,
// minimise and close on the main window (it has the toolbar), only close on the others.
void placeCaptionButtons(ControlState& c, HWND self) {
  HWND top = GetAncestor(self, GA_ROOT);
  if (HWND brand = brandOf(c, top)) placeBrand(brand);
  // A toolbar is what marks the main window here, so without one only the last button, close, is
  // shown.
  const bool all = c.window && windowHasToolbar(*c.window);
  const int shown = all ? 3 : 1;
  RECT client;
  GetClientRect(top, &client);
  const int width = px(top, captionButtonWidth), height = px(top, captionButtonHeight), gap = px(top, 2);
  // Unscaled, a client width of 800 with three buttons gives 800 - 3 * 34 - 2 = 696 as the left
  // edge.
  SetWindowPos(self, HWND_TOP, client.right - shown * width - gap, gap, shown * width, height, SWP_NOACTIVATE);
  for (int n = 1; n <= 3; ++n) {
    HWND button = partOf(c, n);
    // partOf answers with the control's own window when it finds no such part; without this check
    // the container would be hidden or moved inside itself.
    if (button == self) continue;
    // With three shown, buttons 1 to 3 get slots 0 to 2. With one shown they get -2, -1 and 0, so
    // only the third is visible and the negative ones are hidden.
    const int slot = n - (3 - shown) - 1;
    ShowWindow(button, slot >= 0 ? SW_SHOWNA : SW_HIDE);
    SetWindowPos(button, nullptr, std::max(0, slot) * width, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void placeToolbarButtons(ControlState& c, HWND self) {
  const int count = std::max<int>(1, int(c.items.size()));
  RECT all;
  GetClientRect(self, &all);
  for (int n = 1; n <= int(c.items.size()); ++n) {
    // Both edges are computed from the whole width, so rounding never adds up: 100 over three
    // buttons gives 0 to 33, 33 to 66 and 66 to 100. Two units are then taken off at each side as
    // spacing.
    const int left = all.right * (n - 1) / count, right = all.right * n / count;
    SetWindowPos(partOf(c, n), nullptr, left + px(self, 2), 0, right - left - px(self, 4), all.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// All pages lie on top of each other and fill the control; applyPage decides which one is visible.
void placePages(ControlState& c, HWND self) {
  RECT all;
  GetClientRect(self, &all);
  for (int page = 1; page <= int(c.items.size()); ++page)
    SetWindowPos(partOf(c, page), nullptr, 0, 0, all.right, all.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places one control (and its parts) at the window's density.
void placeOne(ControlState& c) {
  // Kinds without a window, such as timers, are passed over. The font is sent again on each
  // placement because the density may have changed since the window was made.
  HWND w = nativeOf(c);
  if (!w) return;
  const HFONT font = fonts(layoutDpiOf(w)).body;
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  switch (c.kind) {
    case Kind::captionButtons: placeCaptionButtons(c, w); return;
    case Kind::comboBox: {
      // The drop-down part is what the height means to a combo box; the field is the layout's.
      moveTo(w, {c.rect.left, c.rect.top, c.rect.width, c.rect.height * 8});
      // Index -1 sets the height of the closed field and index 0 that of the rows in the list. A
      // layout height of 30 gives a field of 24, leaving 6 for the frame, and it never drops below
      // 12.
      SendMessageW(w, CB_SETITEMHEIGHT, WPARAM(-1), px(w, std::max(12, c.rect.height - 6)));
      SendMessageW(w, CB_SETITEMHEIGHT, 0, px(w, 24));
      return;
    }
    default: moveTo(w, c.rect); break;
  }
  // Parts are placed after their container has moved, because they are laid out from its new
  // client area.
  if (c.kind == Kind::toolbar) placeToolbarButtons(c, w);
  if (c.kind == Kind::pageControl) placePages(c, w);
  if (c.kind == Kind::reportList) skinReportList(w);
  if (c.kind == Kind::iconList) applyIconItems(c);
  if (c.kind == Kind::label) refreshLabel(w);
}

// A part shares its owner's ControlState and is told apart only by its number. It isn't stored in
// the model; partOf finds it again by walking the child windows.
HWND makePart(ControlState& owner, int number, const wchar_t* cls, const std::wstring& text, DWORD style, HWND parent,
              DWORD exStyle = 0) {
  HWND w = makeChild(cls, text, style, exStyle, parent);
  tagPart(w, owner, number);
  return w;
}

// Accessible names of the caption buttons: their captions, though they show glyphs.
const wchar_t* const captionButtonNames[] = {L"菜单", L"最小化", L"关闭"};

// Returns null for kinds that have no window, which createControls then skips. `top` matters only
// to the caption buttons and the brand, which sit on the window itself whatever parent the model
// gives.
HWND createNative(ControlState& c, HWND parent, HWND top) {
  const std::wstring text = wide(c.caption);
  switch (c.kind) {
    case Kind::label: {
      // SS_NOTIFY makes a static control report clicks at all; reportCommand turns them into
      // labelClick.
      HWND w = makeChild(WC_STATICW, text, SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0, parent);
      skinLabel(w);
      return w;
    }
    case Kind::button:
    case Kind::superButton:
    case Kind::radio: {
      // BS_RADIOBUTTON, unlike the automatic style, doesn't check itself when clicked; the mark
      // changes through the `checked` property.
      HWND w = makeChild(WC_BUTTONW, text, WS_TABSTOP | (c.kind == Kind::radio ? BS_RADIOBUTTON : BS_PUSHBUTTON), 0, parent);
      skinButton(w);
      return w;
    }
    case Kind::pictureBox: return makeChild(pictureClass, L"", 0, 0, parent);
    case Kind::progressBar: {
      // The window text repeats the value as a number, and applyProperty keeps the two in step.
      HWND w = makeChild(PROGRESS_CLASSW, L"0", PBS_SMOOTH, 0, parent);
      SendMessageW(w, PBM_SETRANGE32, 0, 100);
      skinProgress(w);
      return w;
    }
    case Kind::pageControl: {
      // The window text is the number of the page shown, which applyPage updates. The pages are
      // made together with the control so that parentWindowOf can find them for the controls
      // created next.
      HWND w = makeChild(containerClass, L"1", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent);
      for (int page = 1; page <= int(c.items.size()); ++page)
        makePart(c, page, containerClass, wide(c.items[size_t(page - 1)]), WS_CLIPCHILDREN, w, WS_EX_CONTROLPARENT);
      return w;
    }
    case Kind::groupBox: return makeChild(containerClass, text, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent);
    case Kind::toolbar: {
      HWND w = makeChild(containerClass, text, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent);
      for (int n = 1; n <= int(c.items.size()); ++n)
        skinButton(makePart(c, n, WC_BUTTONW, wide(c.items[size_t(n - 1)]), BS_PUSHBUTTON | WS_TABSTOP, w));
      return w;
    }
    case Kind::captionButtons: {
      HWND w = makeChild(containerClass, L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, top);
      for (int n = 1; n <= 3; ++n) skinButton(makePart(c, n, WC_BUTTONW, captionButtonNames[n - 1], BS_PUSHBUTTON | WS_TABSTOP, w));
      // On the main window the program's name leads home, as a site's logo does; the keyboard
      // reaches the home page through the toolbar's pages, so it is no tab stop.
      if (c.window && windowHasToolbar(*c.window))
        skinButton(makePart(c, event::captionBrand, WC_BUTTONW, wide(c.window->caption()), BS_PUSHBUTTON, top),
                   ButtonLook::brand);
      return w;
    }
    case Kind::iconList: return makeChild(containerClass, L"", WS_CLIPCHILDREN | WS_VSCROLL, WS_EX_CONTROLPARENT, parent);
    case Kind::reportList: {
      HWND w = makeChild(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 0, parent);
      ListView_SetExtendedListViewStyle(w, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
      return w;
    }
    case Kind::comboBox: {
      // An owner-drawn combo box asks its parent for sizes and drawing, which handleCommonMessage
      // answers. CBS_HASSTRINGS makes it keep its own copies of the item texts.
      HWND w = makeChild(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                         0, parent);
      skinCombo(w);
      return w;
    }
    case Kind::editBox: {
      // The height is compared in layout units, so the choice doesn't depend on the density: 40 is
      // still a single line, 41 is several. It is made once, since an edit control can't switch to
      // ES_MULTILINE after creation.
      const DWORD lines = c.rect.height > multiLineEditHeight ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
      // No WS_BORDER: an edit control draws that border itself, inside its text area; the skin
      // draws the field's frame around it instead.
      HWND w = makeChild(WC_EDITW, text, lines | WS_TABSTOP, 0, parent);
      skinEdit(w);
      return w;
    }
    // A timer has no window of its own; applyProperty runs it on the top window.
    case Kind::timer:
    case Kind::zip: return nullptr;
  }
  return nullptr;
}

// Tab goes through each container's controls in reading order; the see-through labels and
// pictures lie above the rest so they can show it through, and the caption buttons above all.
void arrangeZOrder(WindowModel& model) {
  // Grouped by real parent window, because z-order and tab order exist only among siblings.
  std::map<HWND, std::vector<ControlState*>> byParent;
  for (ControlState& c : model.controls())
    if (HWND w = nativeOf(c)) byParent[GetParent(w)].push_back(&c);
  for (auto& [parent, children] : byParent) {
    std::vector<Rect> rects;
    for (ControlState* c : children) rects.push_back(c->rect);
    // readingOrder yields indices into `rects`, which match those of `children`. Sending each one
    // to the bottom in turn leaves the first highest: A, B, C end up with A above B above C, and
    // Tab follows that order.
    for (size_t i : readingOrder(rects))
      SetWindowPos(nativeOf(*children[i]), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Each kind is raised over the ones before it, so the sequence of this list is the final
  // stacking from low to high.
  for (Kind raised : {Kind::pictureBox, Kind::label, Kind::captionButtons})
    for (ControlState& c : model.controls())
      if (c.kind == raised && nativeOf(c)) {
        SetWindowPos(nativeOf(c), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The brand is a sibling of the caption buttons' container, not a child, so raising the
        // container doesn't bring it along.
        if (HWND brand = c.kind == Kind::captionButtons ? brandOf(c, GetParent(nativeOf(c))) : nullptr)
          SetWindowPos(brand, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
}

// Pages count from 1, so a value outside 1 to the number of items hides them all.
void applyPage(ControlState& c) {
  for (int page = 1; page <= int(c.items.size()); ++page)
    ShowWindow(partOf(c, page), page == c.value ? SW_SHOW : SW_HIDE);
  SetWindowTextW(nativeOf(c), std::to_wstring(c.value).c_str());
  // The toolbar marks the button of the page shown.
  if (c.window && c.parent.empty())
    for (ControlState& other : c.window->controls())
      if (other.kind == Kind::toolbar && nativeOf(other))
        RedrawWindow(nativeOf(other), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The current row (value, from 1) selected and in view; 0 selects none.
void applyCurrentRow(ControlState& c) {
  HWND list = nativeOf(c);
  // Index -1 addresses every row, so the old selection is gone even when the value turns out to be
  // 0 or past the end.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (c.value < 1 || c.value > int(c.rows.size())) return;
  ListView_SetItemState(list, c.value - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list, c.value - 1, FALSE);
}

void applyColumnsAndRows(ControlState& c) {
  HWND list = nativeOf(c);
  ListView_DeleteAllItems(list);
  // Deleting column 0 moves the next one into its place; the call fails once none is left, which
  // ends the loop.
  while (ListView_DeleteColumn(list, 0)) {
  }
  for (size_t i = 0; i < c.columns.size(); ++i) {
    std::wstring caption = wide(c.columns[i].caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = reportColumnWidth(list, c.columns[i].width, caption);
    column.pszText = caption.data();
    ListView_InsertColumn(list, int(i), &column);
  }
  for (size_t row = 0; row < c.rows.size(); ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = int(row);
    // The item itself carries the first column and the loop below fills the others. An empty row
    // still gets an item, so list positions keep matching `c.rows`.
    std::wstring first = c.rows[row].empty() ? std::wstring() : wide(c.rows[row][0]);
    item.pszText = first.data();
    ListView_InsertItem(list, &item);
    for (size_t col = 1; col < c.rows[row].size(); ++col) {
      std::wstring cell = wide(c.rows[row][col]);
      ListView_SetItemText(list, int(row), int(col), cell.data());
    }
  }
  fitReportColumns(list, c.rows);
  // Deleting the rows also dropped the selection, so it is set again from the model.
  applyCurrentRow(c);
}

void applyComboItems(ControlState& c) {
  HWND combo = nativeOf(c);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  // The converted text lives only for this statement, which is enough because the combo box copies
  // it.
  for (auto& item : c.items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
  // The model counts from 1 and the combo box from 0; a value of 0 becomes -1, which clears the
  // selection.
  SendMessageW(combo, CB_SETCURSEL, WPARAM(c.value - 1), 0);
}

// Turns a child's notification into an event or a model change. A part leads to its owner's state
// through stateOf, so the owner's kind picks the case and the part number tells which button it
// was; windows without a state are ignored.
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
        // One part number carries two values: 203 is reported as 2 and 3. The second therefore has
        // to stay below 100.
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
        // With nothing selected CB_GETCURSEL gives -1, which is stored as 0.
        c->value = int(SendMessageW(child, CB_GETCURSEL, 0, 0)) + 1;
      }
      break;
    case Kind::editBox:
      // For a single-line edit, SetWindowTextW in applyProperty triggers this notification as
      // well, on the same thread and while that call holds the model lock.
      if (code == EN_CHANGE) {
        std::wstring text = windowText(child);
        ModelGuard guard(modelLock());
        c->caption = narrow(text);
      }
      break;
    default:
      break;
  }
}

// The background a container shows: the banner's under the toolbar and caption buttons (their
// parent's, wherever they sit on it), the status band's, or the body's.
void paintContainerBackground(HWND window, HDC dc) {
  RECT all;
  GetClientRect(window, &all);
  // A container without a state counts as a page and gets the body colour. The comparisons with
  // `native` below single out the control's own window, since its parts return the same state.
  const ControlState* own = stateOf(window);
  const Kind kind = own ? own->kind : Kind::pageControl;
  if ((kind == Kind::toolbar || kind == Kind::captionButtons) && own->native == window) {
    paintBackdrop(window, dc);
  } else if (kind == Kind::groupBox && own->native == window) {
    fillSolid(dc, all, palette().statusBar);
    // A one-pixel line along the top edge, painted over the band.
    fillSolid(dc, RECT{0, 0, all.right, 1}, palette().border);
  } else {
    fillSolid(dc, all, palette().body);
  }
}

}  // namespace

// For a control named "tabs", part 2 is called "tabs#2"; tagPart uses this when it is given no
// name.
std::string partName(const ControlState& c, int number) { return c.name + "#" + std::to_string(number); }

void tagPart(HWND window, ControlState& owner, int number, const std::string& name) {
  tagWindow(window, name.empty() ? partName(owner, number) : name, &owner);
  // The number itself is stored in the handle value, so there is nothing to free. A window without
  // the property reads back as 0 in partNumberOf, which is why parts are numbered from 1.
  SetPropW(window, partProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(number)));
}

int partNumberOf(HWND w) { return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(w, partProperty))); }

HWND partOf(const ControlState& control, int number) {
  // The state has to be compared too, because controls placed inside a container are its children
  // as well. If nothing matches, the control's own window is returned, not null.
  for (HWND child = GetWindow(nativeOf(control), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (stateOf(child) == &control && partNumberOf(child) == number) return child;
  return nativeOf(control);
}

// Builds the windows, places and stacks them, then pushes the model's state into them.
// placeControls and applyProperty take the model lock again while it is held here, so the lock has
// to be re-entrant.
void createControls(WindowModel& model, HWND top) {
  ModelGuard guard(modelLock());
  for (ControlState& c : model.controls()) {
    HWND w = createNative(c, parentWindowOf(model, c, top), top);
    if (!w) continue;
    // The window keeps the address of the state, so the model's controls must not move in memory
    // while their windows exist.
    tagWindow(w, c.name, &c);
    c.native = w;
  }
  placeControls(model);
  arrangeZOrder(model);
  // Captions were already passed at creation, and `columns` fills in the rows too. A combo box's
  // value has no effect while its list is empty, but applyComboItems selects it again once the
  // items are in.
  for (ControlState& c : model.controls())
    for (Property p : {Property::value, Property::visible, Property::disabled, Property::checked, Property::items,
                       Property::columns, Property::iconItems})
      applyProperty(c, p);
}

void placeControls(WindowModel& model) {
  ModelGuard guard(modelLock());
  for (ControlState& c : model.controls()) placeOne(c);
  // Labels lay their text out around the pictures placed after them.
  for (ControlState& c : model.controls())
    if (c.kind == Kind::label && nativeOf(c)) refreshLabel(nativeOf(c));
}

void applyProperty(ControlState& c, Property property) {
  ModelGuard guard(modelLock());
  HWND w = nativeOf(c);
  // Runs before the check for a window, because a timer has none. SetTimer with an id already in
  // use replaces that timer, so a new value restarts the interval in milliseconds; 0 or less stops
  // it.
  if (c.kind == Kind::timer && property == Property::value && c.window && c.window->native) {
    HWND top = static_cast<HWND>(c.window->native);
    if (c.value > 0) SetTimer(top, timerIdOf(c), UINT(c.value), nullptr);
    else KillTimer(top, timerIdOf(c));
    return;
  }
  // Before the window exists the change stays in the model only, and createControls applies it
  // later.
  if (!w) return;
  switch (property) {
    case Property::caption:
      // For these two the model's caption is left out; on a page control the window text is the
      // current page number.
      if (c.kind != Kind::pageControl && c.kind != Kind::toolbar) SetWindowTextW(w, wide(c.caption).c_str());
      break;
    case Property::visible: ShowWindow(w, c.visible ? SW_SHOW : SW_HIDE); break;
    case Property::disabled:
      EnableWindow(w, !c.disabled);
      // Disabling a parent blocks its children's input but doesn't give them the disabled state,
      // so the child windows are switched as well.
      for (HWND part = GetWindow(w, GW_CHILD); part; part = GetWindow(part, GW_HWNDNEXT)) EnableWindow(part, !c.disabled);
      break;
    case Property::checked: SendMessageW(w, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0); break;
    case Property::picture: invalidateControl(w); break;
    case Property::itemPictures:
    case Property::emphasis:
      // A label goes through refreshLabel; the others are redrawn with their children, because the
      // parts are windows of their own.
      if (c.kind == Kind::label) refreshLabel(w);
      else RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      break;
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
    case Property::geometry: placeOne(c); break;
  }
}

// Returns true when the message is dealt with, and `result` is then the window procedure's answer;
// on false the caller carries on with its own handling.
bool handleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // lParam is the child's window and is zero for menus and accelerators, which are consumed
      // here without an event.
      if (lParam) reportCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      result = 0;
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      ControlState* c = stateOf(header->hwndFrom);
      result = 0;
      if (!c || c->kind != Kind::reportList) return true;
      if (header->code == NM_CUSTOMDRAW) {
        // The answer matters here: it tells the list view which further drawing stages to report.
        result = customDrawReportList(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
      } else if (header->code == NM_DBLCLK || header->code == NM_CLICK) {
        auto* activate = reinterpret_cast<NMITEMACTIVATE*>(lParam);
        // A click on the empty space below the rows arrives with -1 and changes nothing.
        if (activate->iItem >= 0) {
          // The user's row becomes the current one before its handler reads it.
          { ModelGuard guard(modelLock()); c->value = activate->iItem + 1; }
          // The guard's block has ended by now, so it isn't held while the handler runs. Rows are
          // reported from 1, like `value`.
          Control(c).fire(event::rowActivated, activate->iItem + 1);
        }
      }
      return true;
    }
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Menus are tried first and combo boxes only if that declines. If neither takes the item,
      // false lets the caller's default handling go on.
      result = measureMenuItem(item, window) || measureComboItem(item, layoutDpiOf(window));
      return result != 0;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      result = drawMenuItem(item, window) || drawComboItem(item);
      return result != 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, palette().text);
      SetBkColor(dc, palette().body);
      // The control fills its background with this brush after the message returns, so it has to
      // stay valid and isn't deleted here. It matches the background colour above, or the text
      // would stand on blocks of another shade.
      result = reinterpret_cast<LRESULT>(brushOf(palette().body));
      return true;
    }
    default:
      return false;
  }
}

// The shared messages come first, then the icon list's own, and only what both leave is handled
// here or by Windows.
LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (handleCommonMessage(window, message, wParam, lParam, result)) return result;
  // Parts of an icon list have the same state, so only the list's own window may take these
  // messages.
  if (ControlState* own = stateOf(window); own && own->kind == Kind::iconList && own->native == window)
    if (iconListMessage(window, message, wParam, lParam, result)) return result;
  switch (message) {
    // Both messages carry a device context in wParam, so the background can be painted into a DC
    // other than the window's own.
    case paintBackgroundMessage:
    case WM_PRINTCLIENT:
      paintContainerBackground(window, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      paintContainerBackground(window, reinterpret_cast<HDC>(wParam));
      // A non-zero answer says the background is done, so Windows doesn't mark it as still to be
      // erased.
      return 1;
    case WM_DESTROY:
      untagWindow(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace starsail::kit::win32r
