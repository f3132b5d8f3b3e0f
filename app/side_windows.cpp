/*
 * Builds the two side windows from their layout rows. Each row list is expanded twice here: into
 * the spec table the window model is made from, and into initialisers that fetch each control's
 * handle from that model by name. Each window has a single instance, made at the first call.
 */
#include "app/side_windows.h"

namespace starsail {

namespace {

#define STARSAIL_CONTROL_ROW(name, kind, parent, page, left, top, width, height, ...) \
  {#name, kit::Kind::kind, parent, page, left, top, width, height, __VA_ARGS__},
const kit::ControlSpec updateWindowControls[] = {UPDATE_WINDOW_CONTROLS(STARSAIL_CONTROL_ROW)};
const kit::ControlSpec aboutWindowControls[] = {ABOUT_WINDOW_CONTROLS(STARSAIL_CONTROL_ROW)};
#undef STARSAIL_CONTROL_ROW

const kit::WindowSpec updateWindowSpec{"updateWindow", "更新", 50, 50, 376, 288};
const kit::WindowSpec aboutWindowSpec{"aboutWindow", "", 0, 0, 440, 200};

}  // namespace

// The leading comma continues the initialiser list after window, which must stay the first member:
// each handle is fetched from it.
#define STARSAIL_CONTROL_INIT(name, ...) , name(window.control(#name))
UpdateWindow::UpdateWindow() : window(updateWindowSpec, updateWindowControls) UPDATE_WINDOW_CONTROLS(STARSAIL_CONTROL_INIT) {}
AboutWindow::AboutWindow() : window(aboutWindowSpec, aboutWindowControls) ABOUT_WINDOW_CONTROLS(STARSAIL_CONTROL_INIT) {}
#undef STARSAIL_CONTROL_INIT

UpdateWindow& updateWindow() {
  static UpdateWindow instance;
  return instance;
}

AboutWindow& aboutWindow() {
  static AboutWindow instance;
  return instance;
}

}  // namespace starsail
