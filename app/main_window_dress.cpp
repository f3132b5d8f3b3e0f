/*
 * Gives the main window its pictures, its highlighted buttons and its link style by setting them
 * on the controls one after another. The picture data comes from the program's payload by file
 * name, so the names here must match the names stored there.
 */
#include "app/main_window_dress.h"

#include <string>

#include "app/main_window.h"
#include "platform/payload.h"

namespace starsail {

namespace {

// Returns a string of its own, so setPicture is not tied to the form in which the payload is
// handed out.
std::string picture(const char* name) { return std::string(payload(name)); }

}  // namespace

void dressMainWindow() {
  MainWindow& w = mainWindow();
  w.图片框EX1.setPicture(picture("home_banner.png"));
  w.图片框EX11.setPicture(picture("home_logo.png"));
  w.图片框EX6.setPicture(picture("feature_oneclick.png"));
  w.图片框EX13.setPicture(picture("feature_systems.png"));
  w.图片框EX15.setPicture(picture("feature_check.png"));
  w.图片框EX14.setPicture(picture("feature_speed.png"));
  // The order follows the toolbar's captions in the layout table, from 主页 to 小工具; reordering the
  // buttons there means reordering this list.
  const char* const toolbarPictures[] = {"toolbar_home.png", "toolbar_reinstall.png", "toolbar_backup.png",
                                         "toolbar_software.png", "toolbar_tools.png"};
  // Toolbar buttons count from 1 and the array from 0, so button 3 takes entry 2,
  // "toolbar_backup.png". A sixth button needs both a picture and a higher limit.
  for (int button = 1; button <= 5; ++button) w.工具条EX1.setItemPicture(button, picture(toolbarPictures[button - 1]));
  w.工具条EX1.setItemPage(1, 0);  // 主页 opens the official site: it never stands for the home page
  for (kit::Control mainAction : {w.超级按钮EX_开始重装, w.超级按钮EX_环境检测_下一步, w.按钮EX_执行备份还原})
    mainAction.setPrimary(true);
  w.标签EX_下载路径.setLink(true);  // a click opens the folder
}

}  // namespace starsail
