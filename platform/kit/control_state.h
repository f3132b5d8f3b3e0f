// The model of one control: every property the program can set or read. The backends render
// it; the program only goes through kit::Control.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/kit/layout.h"

namespace starsail::kit {

class WindowModel;

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct IconElement {
  int kind = 0, left = 0, top = 0, width = 0, height = 0, flag = 0, align = 0;
};

struct IconItem {
  std::map<int, std::string> texts;     // by element number
  std::map<int, std::string> pictures;  // by element number, picture bytes
};

struct ReportColumn {
  int width = 0;
  std::string caption;
};

enum class Property {
  caption, visible, disabled, checked, picture, value, items, columns, rows, iconItems, geometry, itemPictures, emphasis
};

using Handler = std::function<void(int a, int b)>;

struct ControlState {
  std::string name;
  Kind kind = Kind::label;
  std::string parent;
  int page = 0;
  Rect rect;
  std::string caption;
  bool visible = true;
  bool disabled = false;
  bool checked = false;
  std::string picture;
  int value = 0;  // current page, progress position, timer period or current combo item
  std::vector<std::string> items;  // pages, toolbar buttons or combo items
  std::vector<std::string> itemPictures;  // toolbar buttons' pictures, by button from 1
  // Toolbars: the page of the window's page control each button shows, by button from 1; a
  // button without an entry shows the page of its own number, 0 a button that shows no page.
  std::vector<int> itemPages;
  bool primary = false;  // buttons: the page's main action, drawn in the primary colour
  bool link = false;     // labels: clicking opens something (the link colour, the hand cursor)
  bool centred = false;  // labels: the text stands in the middle of the label's width
  std::vector<ReportColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<IconElement> elements;
  std::vector<IconItem> iconItems;
  std::map<int, Handler> handlers;
  std::vector<ControlState*> pageMarkers;  // page controls: the radio that marks each page, from page 1
  WindowModel* window = nullptr;
  void* native = nullptr;  // the backend's object, owned by the backend
};

}  // namespace starsail::kit
