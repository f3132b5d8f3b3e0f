/*
 * Shows the shell's folder picker and returns the chosen path, or an empty string on cancel or
 * without a file-system path.
 */
#include <windows.h>
#include <shlobj.h>

#include "platform/shell.h"
#include "platform/win32/wide.h"

namespace starsail {

std::string chooseFolder(std::string_view title) {
  const std::wstring caption = win32::wide(title);
  BROWSEINFOW info{};
  info.hwndOwner = GetActiveWindow();
  info.lpszTitle = caption.c_str();
  info.ulFlags = BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = {};
  const bool named = SHGetPathFromIDListW(chosen, path);
  // The caller owns the ID list, so it is freed on both outcomes.
  CoTaskMemFree(chosen);
  return named ? win32::narrow(path) : std::string();
}

}  // namespace starsail
