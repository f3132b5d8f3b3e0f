// Layout tables: what a window and its controls look like when the window is loaded.
#pragma once

namespace starsail::kit {

enum class Kind {
  label,
  button,
  superButton,
  radio,
  pictureBox,
  progressBar,
  pageControl,     // pages numbered from 1; its caption is the current page
  groupBox,
  toolbar,         // picture buttons numbered from 1
  captionButtons,  // menu, minimise and close buttons of a skinned window
  iconList,
  reportList,
  comboBox,
  editBox,
  timer,           // not drawn; fires its event every period
  zip,             // not drawn; the unpacker component
};

struct ControlSpec {
  const char* name;
  Kind kind;
  const char* parent;  // a control of the same window, or "" for the window itself
  int page;            // page of the parent page control, from 1; 0 for other parents
  int left, top, width, height;
  const char* text;    // initial caption; page controls and toolbars: the page or button names, "|" between
  bool disabled = false;
  bool checked = false;
};

struct WindowSpec {
  const char* name;
  const char* caption;
  int left, top, width, height;
};

}  // namespace starsail::kit
