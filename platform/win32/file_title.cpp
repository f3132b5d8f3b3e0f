// The file name as the shell's common dialogs show it. A file of its own: GetFileTitle lives in
// comdlg32, which programs that ask only the other questions about files (the recovery
// environment's agent) need not load.
#include <windows.h>
// after windows.h, which it needs
#include <commdlg.h>

#include "platform/files.h"
#include "platform/win32/wide.h"

namespace starsail {

std::string fileTitleOf(std::string_view path) {
  wchar_t title[256] = {};
  if (GetFileTitleW(win32::wide(path).c_str(), title, 256) != 0) return {};
  return win32::narrow(title);
}

}  // namespace starsail
