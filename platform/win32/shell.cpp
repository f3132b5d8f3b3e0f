/*
 * Opens a target through the shell's "open" verb, without reporting whether that worked.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/shell.h"
#include "platform/win32/wide.h"

namespace starsail {

void shellOpen(std::string_view target) {
  ShellExecuteW(nullptr, L"open", win32::wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace starsail
