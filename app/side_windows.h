// updateWindow and aboutWindow: their models and a named handle for every control.
#pragma once
#include "app/update_window_layout.h"
#include "platform/kit/control.h"
#include "platform/kit/window.h"

namespace starsail {

struct UpdateWindow {
  UpdateWindow();
  kit::WindowModel window;
#define STARSAIL_CONTROL_MEMBER(name, ...) kit::Control name;
  UPDATE_WINDOW_CONTROLS(STARSAIL_CONTROL_MEMBER)
#undef STARSAIL_CONTROL_MEMBER
};

struct AboutWindow {
  AboutWindow();
  kit::WindowModel window;
#define STARSAIL_CONTROL_MEMBER(name, ...) kit::Control name;
  ABOUT_WINDOW_CONTROLS(STARSAIL_CONTROL_MEMBER)
#undef STARSAIL_CONTROL_MEMBER
};

UpdateWindow& updateWindow();
AboutWindow& aboutWindow();

}  // namespace starsail
