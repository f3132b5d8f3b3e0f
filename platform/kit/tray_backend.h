// What the tray icon asks of the system: the shell's notification area, icons, and the hook on
// the owner window. The Win32 renderer implements it; the headless kit of the tests models it.
#pragma once
#include <string_view>

#include "platform/kit/notify_record.h"
#include "platform/kit/tray_hook.h"

namespace starsail::kit::tray_backend {

enum class ShellOperation { add = 0, modify = 1, remove = 2 };  // NIM_ADD, NIM_MODIFY, NIM_DELETE

unsigned registerTaskbarCreatedMessage();
bool isWindow(NativeHandle window);
// The window's small icon (not owned by the caller); 0 when it has none.
NativeHandle smallIconOf(NativeHandle window);
// An icon from one image of an icon file (its bytes as the directory entry gives them); 0 when
// the bytes are no icon. The caller owns it.
NativeHandle createIcon(std::string_view imageBytes);
NativeHandle copyIcon(NativeHandle icon);
void destroyIcon(NativeHandle icon);
bool notifyShell(ShellOperation operation, const NotifyRecord& record);

// Puts the tray hook in place of the window's procedure and returns the procedure it replaced.
NativeHandle installHook(NativeHandle window);
// Gives the window its earlier procedure back.
void removeHook(NativeHandle window, NativeHandle previousProcedure);
// Writes the properties the hook reads; without a routine the routine's property is removed.
void writeHookProperties(NativeHandle window, const TrayHookProperties& properties);

}  // namespace starsail::kit::tray_backend
