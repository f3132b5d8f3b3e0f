// CreateProcessW for a UTF-8 command line, with the new process's handles owned.
#pragma once
#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/win32/handle.h"

namespace starsail::win32 {

struct StartedProcess {
  UniqueHandle process;
  UniqueHandle thread;
};

// Starts the command line (program found by Windows' usual search) with the given show state.
// With `output`, the child's standard output and standard error both go to that inheritable
// handle and it gets no standard input; without, it inherits no handles. nullopt when the
// program could not be started.
std::optional<StartedProcess> startProcess(std::string_view commandLine, WORD showWindow, HANDLE output = nullptr);

}  // namespace starsail::win32
