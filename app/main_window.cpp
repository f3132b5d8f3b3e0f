#include "app/main_window.h"

#include <iterator>

namespace starsail {

namespace {

const kit::ControlSpec mainWindowControls[] = {
#define STARSAIL_CONTROL_ROW(name, kind, parent, page, left, top, width, height, ...) \
  {#name, kit::Kind::kind, parent, page, left, top, width, height, __VA_ARGS__},
    MAIN_WINDOW_CONTROLS(STARSAIL_CONTROL_ROW)
#undef STARSAIL_CONTROL_ROW
};

const kit::WindowSpec mainWindowSpec{"mainWindow", mainWindowCaption, 50, 50, 640, 450};

}  // namespace

MainWindow::MainWindow()
    : window(mainWindowSpec, mainWindowControls)
#define STARSAIL_CONTROL_INIT(name, ...) , name(window.control(#name))
      MAIN_WINDOW_CONTROLS(STARSAIL_CONTROL_INIT)
#undef STARSAIL_CONTROL_INIT
{
  // The wizard's step radios mark its inner page, whichever handler or thread changes it.
  选择夹EX_一键重装.setPageMarkers({单选框EX_环境检测, 单选框EX_选择系统, 单选框EX_下载文件});
  // A catalogue page's notice and its button stand in for the list only once a load left it empty.
  for (kit::Control notice : {标签EX_系统列表提示, 标签EX_必备软件提示, 标签EX_小工具提示}) {
    notice.setCentred(true);
    notice.setVisible(false);
  }
  for (kit::Control retry : {按钮EX_系统列表重试, 按钮EX_必备软件重试, 按钮EX_小工具重试}) {
    retry.setPrimary(true);
    retry.setVisible(false);
  }
}

MainWindow& mainWindow() {
  static MainWindow instance;
  return instance;
}

}  // namespace starsail
