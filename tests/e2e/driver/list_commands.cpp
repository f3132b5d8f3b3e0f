#include "list_commands.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "remote_block.h"
#include "window_finder.h"

namespace driver {
namespace {

constexpr int cellChars = 1024;

HWND listNamed(const std::string& name) {
  HWND list = waitFor([&] { return firstNamed(name); }, 10);
  return list && classOf(list) == WC_LISTVIEWW ? list : nullptr;
}

int columnCount(HWND list) {
  auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header ? int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// The text of one cell, read through a block in the program's memory.
std::wstring cellText(HWND list, RemoteBlock& block, int row, int column) {
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = cellChars;
  item.pszText = reinterpret_cast<LPWSTR>(block.at(sizeof item));
  wchar_t text[cellChars] = {};
  if (!block.write(&item, sizeof item)) return {};
  const auto length = SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), block.at());
  if (length <= 0 || !block.read(text, size_t(length) * sizeof(wchar_t), sizeof item)) return {};
  return std::wstring(text, size_t(length));
}

}  // namespace

int listRows(const Args& a) {
  HWND list = listNamed(a.at(1));
  if (!list) return fail("no report list named " + a.at(1));
  RemoteBlock block(list, sizeof(LVITEMW) + cellChars * sizeof(wchar_t));
  if (!block) return fail("cannot reach the memory of the program");
  const int rows = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)), columns = columnCount(list);
  for (int row = 0; row < rows; ++row) {
    std::wstring line;
    for (int column = 0; column < columns; ++column)
      line += (column ? L"|" : L"") + cellText(list, block, row, column);
    print(narrow(line));
  }
  return 0;
}

int currentRow(const Args& a) {
  HWND list = listNamed(a.at(1));
  if (!list) return fail("no report list named " + a.at(1));
  print(std::to_string(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED) + 1));
  return 0;
}

int clickRow(const Args& a) {
  HWND list = listNamed(a.at(1));
  if (!list) return fail("no report list named " + a.at(1));
  if (!IsWindowEnabled(list)) return fail("report list " + a.at(1) + " is disabled");
  const int row = std::atoi(a.at(2).c_str()) - 1;
  if (row < 0 || row >= int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))) return fail("no row " + a.at(2));
  SendMessageW(list, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
  RemoteBlock block(list, sizeof(RECT));
  RECT bounds{LVIR_BOUNDS, 0, 0, 0}, client{};
  if (!block || !block.write(&bounds, sizeof bounds) || !SendMessageW(list, LVM_GETITEMRECT, WPARAM(row), block.at()) ||
      !block.read(&bounds, sizeof bounds))
    return fail("cannot find row " + a.at(2));
  GetClientRect(list, &client);
  const LPARAM at = MAKELPARAM((bounds.left + std::min(bounds.right, client.right)) / 2, (bounds.top + bounds.bottom) / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  return 0;
}

}  // namespace driver
