// The two pop-up menus: moreMenu on the caption's menu button, trayMenu on the tray icon.
#pragma once

namespace starsail {

void buildMenus();
void onMoreMenuItem(int item, int eventKind);
void onTrayMenuItem(int item, int eventKind);

}  // namespace starsail
