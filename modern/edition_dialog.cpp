/*
 * Asks the user which edition of an image to install. The window is built once and reused, so its
 * columns and handlers are set up on the first call while its rows are refilled on each. The
 * handlers leave their answer in a shared variable, which askEdition reads once the window has
 * closed.
 */
#include "modern/edition_dialog.h"

#include "modern/edition_choice.h"
#include "platform/kit/events.h"
#include "platform/log.h"

namespace starsail {

namespace {

#define STARSAIL_CONTROL_ROW(name, kind, parent, page, left, top, width, height, ...) \
  {#name, kit::Kind::kind, parent, page, left, top, width, height, __VA_ARGS__},
const kit::ControlSpec editionControls[] = {EDITION_WINDOW_CONTROLS(STARSAIL_CONTROL_ROW)};
#undef STARSAIL_CONTROL_ROW

const kit::WindowSpec editionSpec{"editionWindow", "选择系统版本", 0, 0, 440, 260};

// The dialog's answer while it is up: the row confirmed, or 0.
int& confirmedRow() {
  static int row = 0;
  return row;
}

void wireOnce(EditionWindow& w) {
  static bool wired = false;
  if (wired) return;
  wired = true;
  w.超级列表框EX_版本列表.addColumn(296, "版本");
  w.超级列表框EX_版本列表.addColumn(108, "安装后大小");
  const auto confirm = [] {
    EditionWindow& e = editionWindow();
    // The row is stored before the window goes, because askEdition reads it afterwards. Without a
    // selected row the window stays open.
    confirmedRow() = e.超级列表框EX_版本列表.value();
    if (confirmedRow() > 0) e.window.destroy();
  };
  w.按钮EX_安装此版本.on(kit::event::click, [confirm](int, int) { confirm(); });
  w.超级列表框EX_版本列表.on(kit::event::rowActivated, [confirm](int, int) { confirm(); });
  w.按钮EX_取消安装版本.on(kit::event::click, [](int, int) { editionWindow().window.destroy(); });
  w.窗口EX_版本.on(kit::event::itemClick, [](int button, int) {
    if (button == kit::event::captionClose) editionWindow().window.destroy();
  });
  w.按钮EX_安装此版本.setPrimary(true);
}

}  // namespace

// Each control expands to a leading comma and an initialiser, continuing the list after window.
// The controls are looked up in window, so it has to be initialised before them.
#define STARSAIL_CONTROL_INIT(name, ...) , name(window.control(#name))
EditionWindow::EditionWindow() : window(editionSpec, editionControls) EDITION_WINDOW_CONTROLS(STARSAIL_CONTROL_INIT) {}
#undef STARSAIL_CONTROL_INIT

EditionWindow& editionWindow() {
  static EditionWindow instance;
  return instance;
}

std::optional<int> askEdition(const wim::WimDescription& description, int preselected) {
  // With a single edition there is nothing to choose, so no window appears.
  if (description.images.size() == 1) return description.images.front().index;
  EditionWindow& w = editionWindow();
  wireOnce(w);
  kit::Control list = w.超级列表框EX_版本列表;
  list.clearRows();
  for (const wim::WimImage& image : description.images) {
    const int row = list.appendRow();
    list.setCell(row, 1, editionLabel(image));
    list.setCell(row, 2, appliedSizeText(image));
    // The value set is the list row, not the image index; the two may differ.
    if (image.index == preselected) list.setValue(row);
  }
  // Clears the answer of an earlier call; otherwise closing the window without a choice would
  // return that one.
  confirmedRow() = 0;
  w.window.load(true);
  const int row = confirmedRow();
  if (row < 1 || row > int(description.images.size())) {
    logLine("edition dialog closed without a choice");
    return std::nullopt;
  }
  // Rows count from 1 and were added in the order of the images, so row 3 is images[2]. The caller
  // gets that image's own index.
  const wim::WimImage& chosen = description.images[std::size_t(row - 1)];
  logLine("edition chosen: " + std::to_string(chosen.index) + " \"" + chosen.name + "\"");
  return chosen.index;
}

}  // namespace starsail
