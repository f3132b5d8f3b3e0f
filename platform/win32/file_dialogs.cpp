// GetSaveFileName and GetOpenFileName with one filter, the current folder kept, and the save
// dialog's question before it names a file that exists (a backup would replace it).
#include "platform/file_dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include "platform/win32/wide.h"

namespace starsail {
namespace {

std::string runDialog(bool save, std::string_view title, std::string_view filterName, std::string_view pattern) {
  // The filter is description NUL pattern NUL NUL.
  std::wstring filter = win32::wide(filterName);
  filter += L'\0';
  filter += win32::wide(pattern);
  filter += L'\0';
  filter += L'\0';
  const std::wstring caption = win32::wide(title);
  wchar_t chosen[512] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = 512;
  dialog.lpstrTitle = caption.c_str();
  dialog.Flags = OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : 0);
  const BOOL ok = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  return ok ? win32::narrow(chosen) : std::string();
}

}  // namespace

std::string saveFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern) {
  return runDialog(true, title, filterName, pattern);
}

std::string openFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern) {
  return runDialog(false, title, filterName, pattern);
}

}  // namespace starsail
