// The small dialog that asks which edition of a WIM or ESD image to install: each image's name
// and its size after applying, the running Windows' edition preselected.
#pragma once
#include <optional>

#include "platform/kit/control.h"
#include "platform/kit/window.h"
#include "wim/wim_description.h"

#define EDITION_WINDOW_CONTROLS(X)                                                              \
  X(窗口EX_版本, captionButtons, "", 0, 0, 0, 48, 48, "")                                        \
  X(标签EX_版本提示, label, "", 0, 16, 40, 408, 24, "镜像中有多个系统版本，请选择要安装的版本：") \
  X(超级列表框EX_版本列表, reportList, "", 0, 16, 68, 408, 136, "")                              \
  X(按钮EX_安装此版本, button, "", 0, 216, 214, 104, 34, "安装此版本")                           \
  X(按钮EX_取消安装版本, button, "", 0, 328, 214, 96, 34, "取消")

namespace starsail {

struct EditionWindow {
  EditionWindow();
  kit::WindowModel window;
#define STARSAIL_CONTROL_MEMBER(name, ...) kit::Control name;
  EDITION_WINDOW_CONTROLS(STARSAIL_CONTROL_MEMBER)
#undef STARSAIL_CONTROL_MEMBER
};

EditionWindow& editionWindow();

// The index of the edition to install: the only one without a question, else the one the user
// confirms in the dialog (`preselected` marked at first); nothing when the user cancels.
// Runs on the user-interface thread.
std::optional<int> askEdition(const wim::WimDescription& description, int preselected);

}  // namespace starsail
