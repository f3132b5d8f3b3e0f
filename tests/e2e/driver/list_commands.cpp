/*
 * Reads and clicks list views that live in another process. Structures that a list view or its
 * header fills in go through a RemoteBlock: the request is written there, the message carries the
 * block's address, and the answer is read back. Each command first gets its window from listNamed
 * and stops with a failure if that gives null.
 */
#include "list_commands.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "remote_block.h"
#include "window_finder.h"

namespace driver {
namespace {

constexpr int cellChars = 1024;

// Waits for the name first and tests the class once afterwards, so null means either that no such
// window came or that it is not a list view.
HWND listNamed(const std::string& name) {
  HWND list = waitFor([&] { return firstNamed(name); }, 10);
  return list && classOf(list) == WC_LISTVIEWW ? list : nullptr;
}

// A list without a header control counts as 0 columns.
int columnCount(HWND list) {
  auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header ? int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// The text of one cell, read through a block in the program's memory.
std::wstring cellText(HWND list, RemoteBlock& block, int row, int column) {
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = cellChars;
  // The text buffer lies directly behind the LVITEMW in the same block, so this is an address in
  // the program, not in the driver.
  item.pszText = reinterpret_cast<LPWSTR>(block.at(sizeof item));
  wchar_t text[cellChars] = {};
  if (!block.write(&item, sizeof item)) return {};
  const auto length = SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), block.at());
  // The length leaves out the terminator and, with cchTextMax at 1024, is at most 1023, so the
  // read fits into text. An empty cell and a failed read both come back as an empty string.
  if (length <= 0 || !block.read(text, size_t(length) * sizeof(wchar_t), sizeof item)) return {};
  return std::wstring(text, size_t(length));
}

}  // namespace

int listRows(const Args& a) {
  HWND list = listNamed(a.at(1));
  if (!list) return fail("no report list named " + a.at(1));
  // One block serves all the cells: the structure, then 1024 characters of two bytes each.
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

int headers(const Args& a) {
  HWND list = listNamed(a.at(1));
  if (!list) return fail("no report list named " + a.at(1));
  auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RemoteBlock block(list, sizeof(HDITEMW) + cellChars * sizeof(wchar_t));
  if (!header || !block) return fail("cannot reach the header of " + a.at(1));
  RECT client{};
  GetClientRect(list, &client);
  int problems = 0, right = 0;
  const int columns = columnCount(list);
  for (int column = 0; column < columns; ++column) {
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.cchTextMax = cellChars;
    item.pszText = reinterpret_cast<LPWSTR>(block.at(sizeof item));
    wchar_t text[cellChars] = {};
    RECT place{};
    // The block is used twice. The caption has to be read back before the RECT is written, since
    // both start at offset 0. The caption read stops one character short of the array, so the last
    // element stays zero and ends the string.
    if (!block.write(&item, sizeof item) || !SendMessageW(header, HDM_GETITEMW, WPARAM(column), block.at()) ||
        !block.read(text, sizeof text - sizeof(wchar_t), sizeof item) || !block.write(&place, sizeof place) ||
        !SendMessageW(header, HDM_GETITEMRECT, WPARAM(column), block.at()) || !block.read(&place, sizeof place))
      return fail("cannot read column " + std::to_string(column + 1) + " of " + a.at(1));
    // The width the caption needs, as the renderer measured it when it drew the header.
    const auto needed = int(reinterpret_cast<INT_PTR>(
        GetPropW(header, (L"StarSailCaptionWidth" + std::to_wstring(column)).c_str())));
    const std::string caption = narrow(text);
    print(caption + " " + std::to_string(place.right - place.left) + "/" + std::to_string(needed));
    // A missing property reads as 0 and lands here. Otherwise width decides: a column from 100 to
    // 180 is 80 pixels wide, so a needed width of 80 passes and 92 is reported as cut.
    if (needed <= 0) {
      print("unmeasured: '" + caption + "' was never drawn");
      ++problems;
    } else if (needed > place.right - place.left) {
      print("cut: '" + caption + "' needs " + std::to_string(needed) + " pixels of its " +
            std::to_string(place.right - place.left));
      ++problems;
    }
    // After the loop this holds the right edge of the column with the highest index.
    right = place.right;
  }
  if (right > client.right) {
    print("the columns reach " + std::to_string(right) + " pixels, past the list's " + std::to_string(client.right));
    ++problems;
  }
  print(std::to_string(columns) + " columns, " + std::to_string(problems) + " problems");
  return problems == 0 ? 0 : 1;
}

int currentRow(const Args& a) {
  HWND list = listNamed(a.at(1));
  if (!list) return fail("no report list named " + a.at(1));
  // Starting from -1 searches from the first row. With no selection the message returns -1, which
  // the addition turns into 0.
  print(std::to_string(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED) + 1));
  return 0;
}

int clickRow(const Args& a) {
  HWND list = listNamed(a.at(1));
  if (!list) return fail("no report list named " + a.at(1));
  if (!IsWindowEnabled(list)) return fail("report list " + a.at(1) + " is disabled");
  const int row = std::atoi(a.at(2).c_str()) - 1;
  // Text that is no number becomes 0 in atoi, hence row -1, and is refused here.
  if (row < 0 || row >= int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))) return fail("no row " + a.at(2));
  // Scrolling comes before the rectangle is asked for, because the bounds are client coordinates
  // that change with the scroll position.
  SendMessageW(list, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
  RemoteBlock block(list, sizeof(RECT));
  // LVM_GETITEMRECT takes the kind of rectangle wanted from the left field and then overwrites the
  // whole structure.
  RECT bounds{LVIR_BOUNDS, 0, 0, 0}, client{};
  if (!block || !block.write(&bounds, sizeof bounds) || !SendMessageW(list, LVM_GETITEMRECT, WPARAM(row), block.at()) ||
      !block.read(&bounds, sizeof bounds))
    return fail("cannot find row " + a.at(2));
  GetClientRect(list, &client);
  // A row can be wider than the list, so its right edge is capped at the client area: with left 0,
  // right 900 and a client width of 400 the click lands at x 200, not 450.
  const LPARAM at = MAKELPARAM((bounds.left + std::min(bounds.right, client.right)) / 2, (bounds.top + bounds.bottom) / 2);
  // Both are posted so that the driver is not held while the list view, still handling the button
  // down, watches for a drag or the release.
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  return 0;
}

}  // namespace driver
