/*
 * Carries out the operations of Control, a thin handle on a ControlState that holds the data. A
 * getter copies a value out under the one model lock; a typical setter changes the state under
 * that lock, notes whether anything really changed, and tells the backend after letting go. The
 * elements and icon items are filled in silently instead, and shown when the caller asks for an
 * update. Handlers are stored by event number and run without the lock taken here, and a user's
 * click settles the radio group before its handler runs. Rows, columns, items and elements are
 * numbered from 1.
 */
#include "platform/kit/control.h"

#include "platform/kit/backend.h"
#include "platform/kit/image_group.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/events.h"
#include "platform/kit/window.h"

namespace starsail::kit {

// One lock serves the state of all controls, so a change that touches several of them, such as a
// page and its markers, is a single step for other threads. It is recursive because a thread that
// holds it may call another Control method.
std::recursive_mutex& modelLock() {
  static std::recursive_mutex lock;
  return lock;
}

namespace {

// Reads a member under the lock.
template <typename Read>
auto readLocked(ControlState* s, Read read) {
  ModelGuard guard(modelLock());
  // The plain auto return type makes this a copy, finished before the guard lets go; a reference
  // would leave the caller reading the model unlocked.
  return read(*s);
}

// Changes the model under the lock, then tells the backend (outside the lock).
template <typename Change>
void changeAndNotify(ControlState* s, Property property, Change change) {
  bool changed;
  {
    ModelGuard guard(modelLock());
    changed = change(*s);
  }
  // Telling the backend with the lock held could deadlock if it waits for a thread that needs the
  // model. The price is that another thread may change the state again before the backend looks,
  // so the notice says which property to read, not its value. A caller that already holds the
  // recursive lock still holds it here.
  if (changed) backend::propertyChanged(*s, property);
}

// The result says whether the value differed, which is what keeps changeAndNotify from bothering
// the backend when a setter repeats the present value.
template <typename T>
bool assign(T& member, T value) {
  if (member == value) return false;
  member = std::move(value);
  return true;
}

// Finds a cell, growing a row that is shorter than the column list. With a row made under two
// columns and a third column added later, column 3 extends the row with an empty cell, while
// column 4 gives null. The pointer is good only while the lock is held and the rows stay as they
// are.
std::string* cellOf(ControlState& s, int row, int column) {
  if (row < 1 || column < 1 || row > int(s.rows.size())) return nullptr;
  auto& cells = s.rows[size_t(row - 1)];
  if (column > int(cells.size())) {
    if (column > int(std::max<size_t>(s.columns.size(), cells.size()))) return nullptr;
    cells.resize(size_t(column));
  }
  return &cells[size_t(column - 1)];
}

// Checks the marker of the page shown and clears the others, in the same step as the page
// changes (under the lock); returns the markers that changed, for the backend.
std::vector<ControlState*> markCurrentPage(ControlState& pages) {
  std::vector<ControlState*> changed;
  // Markers count from 0 and pages from 1: with three markers and value 2, the marker at index 1
  // is checked and the others cleared. A value outside 1 to 3 clears them all.
  for (size_t i = 0; i < pages.pageMarkers.size(); ++i)
    if (assign(pages.pageMarkers[i]->checked, int(i) + 1 == pages.value)) changed.push_back(pages.pageMarkers[i]);
  return changed;
}

}  // namespace

// Name and kind are read without the lock, and the name is returned by reference, so neither may
// change while other threads can use the control.
const std::string& Control::name() const { return state_->name; }
Kind Control::kind() const { return state_->kind; }

std::string Control::caption() const {
  return readLocked(state_, [](ControlState& s) { return s.caption; });
}
void Control::setCaption(std::string_view text) {
  changeAndNotify(state_, Property::caption, [&](ControlState& s) { return assign(s.caption, std::string(text)); });
}
bool Control::visible() const {
  return readLocked(state_, [](ControlState& s) { return s.visible; });
}
void Control::setVisible(bool visible) {
  changeAndNotify(state_, Property::visible, [&](ControlState& s) { return assign(s.visible, visible); });
}
bool Control::disabled() const {
  return readLocked(state_, [](ControlState& s) { return s.disabled; });
}
void Control::setDisabled(bool disabled) {
  changeAndNotify(state_, Property::disabled, [&](ControlState& s) { return assign(s.disabled, disabled); });
}
std::string Control::itemPicture(int item) const {
  return readLocked(state_, [item](ControlState& s) {
    return item >= 1 && item <= int(s.itemPictures.size()) ? s.itemPictures[size_t(item - 1)] : std::string();
  });
}
void Control::setItemPicture(int item, std::string bytes) {
  changeAndNotify(state_, Property::itemPictures, [&](ControlState& s) {
    if (item < 1 || item > int(s.items.size())) return false;
    // The picture list grows only as far as the highest item given one; itemPicture answers empty
    // for the items beyond it.
    if (int(s.itemPictures.size()) < item) s.itemPictures.resize(size_t(item));
    return assign(s.itemPictures[size_t(item - 1)], std::move(bytes));
  });
}
// An item leads to the page of its own number unless setItemPage chose another. Giving only item 3
// page 5 fills the list as {-1, -1, 5}, so items 1 and 2 still lead to pages 1 and 2.
int Control::itemPage(int item) const {
  return readLocked(state_, [item](ControlState& s) {
    return item >= 1 && item <= int(s.itemPages.size()) && s.itemPages[size_t(item - 1)] >= 0 ? s.itemPages[size_t(item - 1)]
                                                                                               : item;
  });
}
void Control::setItemPage(int item, int page) {
  changeAndNotify(state_, Property::itemPictures, [&](ControlState& s) {
    if (item < 1 || item > int(s.items.size())) return false;
    if (int(s.itemPages.size()) < item) s.itemPages.resize(size_t(item), -1);
    return assign(s.itemPages[size_t(item - 1)], page);
  });
}
bool Control::primary() const {
  return readLocked(state_, [](ControlState& s) { return s.primary; });
}
void Control::setPrimary(bool primary) {
  changeAndNotify(state_, Property::emphasis, [&](ControlState& s) { return assign(s.primary, primary); });
}
bool Control::link() const {
  return readLocked(state_, [](ControlState& s) { return s.link; });
}
void Control::setLink(bool link) {
  changeAndNotify(state_, Property::emphasis, [&](ControlState& s) { return assign(s.link, link); });
}
bool Control::centred() const {
  return readLocked(state_, [](ControlState& s) { return s.centred; });
}
void Control::setCentred(bool centred) {
  changeAndNotify(state_, Property::emphasis, [&](ControlState& s) { return assign(s.centred, centred); });
}
bool Control::checked() const {
  return readLocked(state_, [](ControlState& s) { return s.checked; });
}
void Control::setChecked(bool checked) {
  changeAndNotify(state_, Property::checked, [&](ControlState& s) { return assign(s.checked, checked); });
}
std::string Control::picture() const {
  return readLocked(state_, [](ControlState& s) { return s.picture; });
}
void Control::setPicture(std::string bytes) {
  changeAndNotify(state_, Property::picture, [&](ControlState& s) { return assign(s.picture, std::move(bytes)); });
}
Rect Control::rect() const {
  return readLocked(state_, [](ControlState& s) { return s.rect; });
}
void Control::setRect(Rect rect) {
  changeAndNotify(state_, Property::geometry, [&](ControlState& s) {
    s.rect = rect;
    // Reported even when the rectangle is the same as before, unlike the setters that go through
    // assign.
    return true;
  });
}
int Control::value() const {
  return readLocked(state_, [](ControlState& s) { return s.value; });
}
// The value and the page markers change under one hold of the lock, so no thread that takes it
// sees a new page with the old marker. The backend hears of them afterwards, the value first.
// Markers are checked again even when the value stays the same, but only those that changed are
// reported.
void Control::setValue(int value) {
  bool changed;
  std::vector<ControlState*> remarked;
  {
    ModelGuard guard(modelLock());
    changed = assign(state_->value, value);
    remarked = markCurrentPage(*state_);
  }
  if (changed) backend::propertyChanged(*state_, Property::value);
  for (ControlState* marker : remarked) backend::propertyChanged(*marker, Property::checked);
}

// Replaces the earlier markers and matches the new ones to the present value at once. Plain
// pointers are kept, so the markers' states must live as long as this control uses them. Markers
// dropped from the list keep the check they had.
void Control::setPageMarkers(std::initializer_list<Control> markers) {
  std::vector<ControlState*> remarked;
  {
    ModelGuard guard(modelLock());
    state_->pageMarkers.clear();
    for (Control marker : markers) state_->pageMarkers.push_back(marker.state());
    remarked = markCurrentPage(*state_);
  }
  for (ControlState* marker : remarked) backend::propertyChanged(*marker, Property::checked);
}

void Control::addItem(std::string_view text) {
  changeAndNotify(state_, Property::items, [&](ControlState& s) {
    s.items.emplace_back(text);
    return true;
  });
}
int Control::itemCount() const {
  return readLocked(state_, [](ControlState& s) { return int(s.items.size()); });
}
std::string Control::itemText(int item) const {
  return readLocked(state_, [&](ControlState& s) {
    return item >= 1 && item <= int(s.items.size()) ? s.items[size_t(item - 1)] : std::string();
  });
}

void Control::addColumn(int width, std::string_view caption) {
  changeAndNotify(state_, Property::columns, [&](ControlState& s) {
    s.columns.push_back({width, std::string(caption)});
    return true;
  });
}
int Control::appendRow() {
  int row = 0;
  changeAndNotify(state_, Property::rows, [&](ControlState& s) {
    s.rows.emplace_back(s.columns.size());
    // The row number is taken under the same lock as the append, so two threads adding rows cannot
    // both receive the same one.
    row = int(s.rows.size());
    return true;
  });
  return row;
}
int Control::rowCount() const {
  return readLocked(state_, [](ControlState& s) { return int(s.rows.size()); });
}
void Control::setCell(int row, int column, std::string_view text) {
  changeAndNotify(state_, Property::rows, [&](ControlState& s) {
    std::string* cell = cellOf(s, row, column);
    return cell ? assign(*cell, std::string(text)) : false;
  });
}
std::string Control::cell(int row, int column) const {
  return readLocked(state_, [&](ControlState& s) {
    // Even this read may lengthen a short row with empty cells, which is why it needs the lock;
    // the backend is not told, as no text changes.
    std::string* c = cellOf(s, row, column);
    return c ? *c : std::string();
  });
}
void Control::clearRows() {
  changeAndNotify(state_, Property::rows, [&](ControlState& s) {
    s.rows.clear();
    return true;
  });
}

// Returns the new element's number, counted from 1. The backend is not notified, here or in the
// other calls that build up icon items, so a long list can be filled without an update for each
// step.
int Control::defineElement(int kind, int left, int top, int width, int height, int flag, int align) {
  ModelGuard guard(modelLock());
  state_->elements.push_back({kind, left, top, width, height, flag, align});
  return int(state_->elements.size());
}
int Control::elementCount() const {
  return readLocked(state_, [](ControlState& s) { return int(s.elements.size()); });
}
int Control::appendIconItem() {
  ModelGuard guard(modelLock());
  state_->iconItems.emplace_back();
  return int(state_->iconItems.size());
}
// An item number out of range is ignored. The element number is just a key and is not checked
// against the defined elements, and text set twice for one key is replaced.
void Control::setElementText(int item, int element, std::string_view text) {
  ModelGuard guard(modelLock());
  if (item >= 1 && item <= int(state_->iconItems.size()))
    state_->iconItems[size_t(item - 1)].texts[element] = std::string(text);
}
void Control::setElementPicture(int item, int element, const ImageGroup& group, int picture) {
  ModelGuard guard(modelLock());
  if (item >= 1 && item <= int(state_->iconItems.size()))
    state_->iconItems[size_t(item - 1)].pictures[element] = group.picture(picture);
}
std::string Control::elementText(int item, int element) const {
  return readLocked(state_, [&](ControlState& s) {
    if (item < 1 || item > int(s.iconItems.size())) return std::string();
    auto& texts = s.iconItems[size_t(item - 1)].texts;
    auto it = texts.find(element);
    return it == texts.end() ? std::string() : it->second;
  });
}
int Control::iconItemCount() const {
  return readLocked(state_, [](ControlState& s) { return int(s.iconItems.size()); });
}
// Always notifies, whether or not anything changed, because the calls that fill the icon items
// keep no record of it. Call it once after filling them.
void Control::updateList() { backend::propertyChanged(*state_, Property::iconItems); }
void Control::clearIconItems() {
  changeAndNotify(state_, Property::iconItems, [&](ControlState& s) {
    s.iconItems.clear();
    return true;
  });
}

// There is one handler for each event number; a second call replaces the first.
void Control::on(int event, Handler handler) {
  ModelGuard guard(modelLock());
  state_->handlers[event] = std::move(handler);
}

void Control::fire(int event, int a, int b) const {
  Handler handler;
  {
    ModelGuard guard(modelLock());
    auto it = state_->handlers.find(event);
    if (it == state_->handlers.end()) return;
    // The handler is copied so that it can run after the lock is released: it may take long, wait
    // for another thread, or call on() for the same event without destroying the function that is
    // running.
    handler = it->second;
  }
  handler(a, b);
}

}  // namespace starsail::kit

namespace starsail::kit {

// A clicked radio button is checked and the other radio buttons with the same parent and page are
// cleared before the click event fires, so the handler reads the new choice. Radio buttons under
// another parent or on another page keep their state. Other kinds, and a radio button without a
// window, only fire the event.
void userClicked(Control control) {
  ControlState* clicked = control.state();
  if (clicked->kind == Kind::radio && clicked->window) {
    for (ControlState& sibling : clicked->window->controls())
      if (sibling.kind == Kind::radio && sibling.parent == clicked->parent && sibling.page == clicked->page)
        Control(&sibling).setChecked(&sibling == clicked);
  }
  control.fire(event::click);
}

}  // namespace starsail::kit
