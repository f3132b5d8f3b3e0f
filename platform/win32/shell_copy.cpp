// The shell's file copy with its own progress window and questions.
#include "platform/shell_copy.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/win32/wide.h"

namespace starsail {

bool shellCopyWithProgress(std::string_view from, std::string_view to) {
  // Both lists end with two zero characters.
  std::wstring source = win32::wide(from) + L'\0';
  std::wstring target = win32::wide(to) + L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_COPY;
  operation.pFrom = source.c_str();
  operation.pTo = target.c_str();
  operation.fFlags = 0;
  return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

}  // namespace starsail
