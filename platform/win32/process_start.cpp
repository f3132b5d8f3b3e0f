/*
 * Starts a program through CreateProcessW and hands both returned handles to owners, which close
 * them when the result goes away.
 */
#include "platform/win32/process_start.h"

#include <string>

#include "platform/win32/wide.h"

namespace starsail::win32 {

std::optional<StartedProcess> startProcess(std::string_view commandLine, WORD showWindow, HANDLE output) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showWindow;
  if (output) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  std::wstring line = wide(commandLine);  // CreateProcessW may write into its command line
  PROCESS_INFORMATION info{};
  // Inheritance is switched on only when there is an output handle to pass. It then covers every
  // inheritable handle of this process, not just that one.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, output != nullptr, 0, nullptr, nullptr, &startup,
                      &info))
    return std::nullopt;
  return StartedProcess{UniqueHandle(info.hProcess), UniqueHandle(info.hThread)};
}

}  // namespace starsail::win32
