// The update check, updateWindow and aboutWindow.
#pragma once
#include "platform/kit/window.h"

namespace starsail {

// On the preparation thread: opens updateWindow modally, without parent, when the server's
// version text differs from the program's, and returns when it is closed.
void checkForUpdate();

// Loads updateWindow with nothing offered yet; its created event fills it on a thread of its own.
void openUpdateWindow(bool modal, kit::WindowModel* parent);
// What updateWindow says when the server's version is the program's own.
inline constexpr const char* newestVersionText = "当前已是最新版本";

// Fills updateWindow: the program's version, the server's version and change log; "下载新版"
// shows only when the server's version differs from ours, otherwise the window says that
// this is the newest version.
void fillUpdateWindow();
// "下载新版": opens the published link when it is a web link.
void onUpdateDownloadClicked();
// Event 5 of the version button: updateWindow with mainWindow as parent, not modal.
void onVersionButton();

// aboutWindow, modal, without parent.
void openAboutWindow();

// The created events and buttons of both windows.
void installSideWindowHandlers();

}  // namespace starsail
