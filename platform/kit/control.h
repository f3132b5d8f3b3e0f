// A handle on one control of a loaded or not yet loaded window. Safe to use from any thread:
// the model is locked, and the backend carries every change to the user-interface thread.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/kit/control_state.h"

namespace starsail::kit {

class ImageGroup;

class Control {
 public:
  Control() = default;
  explicit Control(ControlState* state) : state_(state) {}

  const std::string& name() const;
  Kind kind() const;
  bool valid() const { return state_ != nullptr; }

  std::string caption() const;
  void setCaption(std::string_view text);
  bool visible() const;
  void setVisible(bool visible);
  bool disabled() const;
  void setDisabled(bool disabled);
  bool checked() const;
  void setChecked(bool checked);
  std::string picture() const;
  void setPicture(std::string bytes);
  // Toolbars: the picture of one button, from 1.
  std::string itemPicture(int item) const;
  void setItemPicture(int item, std::string bytes);
  // Toolbars: the page of the window's page control a button shows (marked while shown); by
  // default its own number, 0 for a button that opens something else.
  int itemPage(int item) const;
  void setItemPage(int item, int page);
  // Buttons and super buttons: the page's main action stands out in the primary colour.
  bool primary() const;
  void setPrimary(bool primary);
  // Labels: a click opens something, so the label looks and points like a link; a path in it
  // that does not fit is cut in the middle.
  bool link() const;
  void setLink(bool link);
  // Labels: the text stands in the middle of the label's width (a page's notice).
  bool centred() const;
  void setCentred(bool centred);
  Rect rect() const;
  void setRect(Rect rect);

  // Page controls: the current page from 1. Progress bars: the position 0..100.
  // Timers: the period in milliseconds, 0 stops it. Combo boxes: the current item from 1, 0 none.
  // Report lists: the current row from 1, 0 none (the user's click on a row makes it current).
  int value() const;
  void setValue(int value);
  // Page controls: one radio per page, from page 1, that marks the page shown. From now on the
  // marker of the current page is checked and the others are not, whoever changes the page.
  void setPageMarkers(std::initializer_list<Control> markers);

  // Combo boxes.
  void addItem(std::string_view text);
  int itemCount() const;
  std::string itemText(int item) const;

  // Report list boxes; rows and columns from 1.
  void addColumn(int width, std::string_view caption);
  int appendRow();
  int rowCount() const;
  void setCell(int row, int column, std::string_view text);
  std::string cell(int row, int column) const;
  void clearRows();

  // Icon list boxes; items and elements from 1.
  int defineElement(int kind, int left, int top, int width, int height, int flag, int align);
  int elementCount() const;
  int appendIconItem();
  void setElementText(int item, int element, std::string_view text);
  void setElementPicture(int item, int element, const ImageGroup& group, int picture);
  std::string elementText(int item, int element) const;
  int iconItemCount() const;
  void updateList();
  void clearIconItems();

  // Events: the handler runs on the user-interface thread when the backend reports the event.
  void on(int event, Handler handler);
  // Reports an event as the user would cause it (backends and tests).
  void fire(int event, int a = 0, int b = 0) const;

  ControlState* state() const { return state_; }

 private:
  ControlState* state_ = nullptr;
};

}  // namespace starsail::kit

namespace starsail::kit {
// What a click by the user does: a radio becomes the checked one among the radios of its
// parent, then the click event fires.
void userClicked(Control control);
}  // namespace starsail::kit
