// Navigation of mainWindow: pages, wizard steps, caption buttons and the exit question.
#pragma once

namespace starsail {

void installNavigationHandlers();
void onCaptionButton(int button);
void onToolbarClicked(int button);

}  // namespace starsail
