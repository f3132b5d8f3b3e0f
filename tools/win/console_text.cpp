/*
 * Sends text to standard output by one of two routes, chosen at each call by what the handle is,
 * with printLine adding the line end and leaving the rest to printText.
 */
#include "tools/win/console_text.h"

#include <windows.h>

#include <climits>

namespace starsail::tools {

std::string codePage936Bytes(std::wstring_view text) {
  // WideCharToMultiByte counts in int; half of INT_MAX leaves room for two bytes per character in
  // the length it returns.
  if (text.empty() || text.size() > INT_MAX / 2) return {};
  int length = static_cast<int>(text.size());
  int needed = WideCharToMultiByte(936, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(936, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

void printText(std::wstring_view text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE || text.empty()) return;
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode succeeds on a console handle and fails on a pipe or file, which makes it the
  // test between the two routes.
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::string bytes = codePage936Bytes(text);
  WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void printLine(std::wstring_view line) {
  std::wstring text(line);
  text += L"\r\n";
  printText(text);
}

void silenceDriveErrors() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

}  // namespace starsail::tools
