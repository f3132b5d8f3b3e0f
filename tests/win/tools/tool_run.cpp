/*
 * Runs a payload program as a child process, with its standard output and error sharing one pipe.
 * The output is read to its end before the wait for the exit, because a child facing a full pipe
 * would block and never finish. A run that could not start comes back with started still false.
 */
#include "tool_run.h"

#include <windows.h>

#include "platform/win32/handle.h"

namespace starsail::tools::test {
namespace {

std::wstring payloadFolder() {
  wchar_t self[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  return path.substr(0, path.find_last_of(L'\\')) + L"\\..\\payload\\";
}

}  // namespace

ToolRun runTool(const std::wstring& fileName, const std::wstring& arguments) {
  ToolRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
  win32::UniqueHandle reader(readEnd), writer(writeEnd);
  // The security attributes made both ends inheritable; this takes it back for the read end, which
  // the child has no use for.
  SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

  std::wstring program = payloadFolder() + fileName;
  // The quotes keep a path with blanks in one piece. The string must be writable, because
  // CreateProcessW may modify its command line buffer.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writer.get();
  startup.hStdError = writer.get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process)) {
    return run;
  }
  win32::UniqueHandle child(process.hProcess), thread(process.hThread);
  writer.reset();  // the pipe ends when the child's copy closes

  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(reader.get(), chunk, sizeof chunk, &read, nullptr) && read > 0) run.output.append(chunk, read);
  WaitForSingleObject(child.get(), INFINITE);
  GetExitCodeProcess(child.get(), &run.exitCode);
  run.started = true;
  return run;
}

bool runningUnderWine() {
  // Wine's ntdll exports this function and the one in Windows does not.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace starsail::tools::test
