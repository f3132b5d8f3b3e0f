// mainWindow: the window model and a named handle for every control of its layout.
#pragma once
#include "app/main_window_layout.h"
#include "platform/kit/control.h"
#include "platform/kit/window.h"

namespace starsail {

struct MainWindow {
  MainWindow();

  kit::WindowModel window;
#define STARSAIL_CONTROL_MEMBER(name, ...) kit::Control name;
  MAIN_WINDOW_CONTROLS(STARSAIL_CONTROL_MEMBER)
#undef STARSAIL_CONTROL_MEMBER
};

// The one main window of the program.
MainWindow& mainWindow();

inline constexpr const char* mainWindowCaption = "星帆一键重装系统";

}  // namespace starsail
