// Navigation of mainWindow: pages, wizard steps, caption buttons and the exit question.
#pragma once

namespace starsail {

void installNavigationHandlers();
// 1 the menu button (moreMenu), 2 minimise, 3 close with the exit question.
void onCaptionButton(int button);
// 1 主页, 2 一键重装, 3 备份还原 (only once the check has finished), 4 系统必备, 5 小工具.
void onToolbarClicked(int button);
// 在线客服: the support chat link.
void onSupportClicked();

}  // namespace starsail
