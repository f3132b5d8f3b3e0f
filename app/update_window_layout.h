// The layouts of updateWindow and aboutWindow, as rows like main_window_layout.h.
#pragma once

// Describes both side windows as one X(...) row per control, which side_windows.h and
// side_windows.cpp expand into members, spec tables and initialisers. A row gives name, kind,
// parent, page, left, top, width and height; what follows goes into the spec as it stands. The
// name becomes both a C++ member and the lookup string, so it must be unique within its list.
#define UPDATE_WINDOW_CONTROLS(X)                                                   \
  X(窗口EX1, captionButtons, "", 0, 0, 0, 48, 48, "")                               \
  X(标签EX1, label, "", 0, 8, 38, 72, 24, "当前版本：")                             \
  X(标签EX_当前版本, label, "", 0, 79, 38, 81, 24, "")                              \
  X(标签EX2, label, "", 0, 184, 38, 72, 24, "最新版本：")                           \
  X(标签EX_最新版本, label, "", 0, 256, 38, 81, 24, "")                             \
  X(标签EX3, label, "", 0, 8, 61, 112, 24, "更新内容：")                            \
  X(编辑框EX_更新日志, editBox, "", 0, 8, 86, 360, 164, "")                         \
  X(标签EX_版本提示, label, "", 0, 8, 256, 280, 24, "")                            \
  X(按钮EX_更新, button, "", 0, 296, 253, 72, 30, "下载新版")

// Positions have to fit the 440 by 200 of aboutWindowSpec: the picture box ends at 410 + 24 = 434.
#define ABOUT_WINDOW_CONTROLS(X)                                                    \
  X(窗口EX_关于, captionButtons, "", 0, 0, 0, 48, 48, "")                           \
  X(图片框EX2, pictureBox, "", 0, 410, 6, 24, 24, "")                               \
  X(标签EX_版本, label, "", 0, 264, 120, 160, 24, "")                               \
  X(标签EX_构建, label, "", 0, 264, 144, 170, 24, "")
