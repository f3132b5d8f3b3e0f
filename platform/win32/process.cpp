// Starting programs, capturing console output, restarting the machine.
#include "platform/process.h"

#include <windows.h>

#include "platform/log.h"
#include "platform/win32/handle.h"
#include "platform/win32/process_pipe.h"
#include "platform/win32/process_start.h"
#include "platform/win32/process_wait.h"

namespace starsail {
namespace {

// Reads until the program has ended. The pipe's end of file is no use for that: a program may
// leave a process behind that inherited the write end and keeps it open.
// `watch` is shown every piece as it is appended to `out`.
using Watch = std::function<void(std::string_view)>;

bool finishAndWatch(win32::PipeReader& reader, std::string& out, const Watch& watch) {
  const std::size_t before = out.size();
  const bool more = reader.finish(out);
  if (watch && out.size() > before) watch(std::string_view(out).substr(before));
  return more;
}

void readWhileRunning(win32::PipeReader& reader, HANDLE process, std::string& out, bool& reading, const Watch& watch) {
  win32::MessagePumpingWait waiter;
  for (;;) {
    HANDLE handles[2];
    DWORD count = 0;
    if (reading) handles[count++] = reader.event();
    handles[count++] = process;
    const auto signalled = waiter.wait(handles, count);
    if (!signalled || handles[*signalled] == process) return;
    reading = finishAndWatch(reader, out, watch) && reader.begin();
  }
}

// The program has ended, so whatever it wrote is in the pipe already: take that, and stop at
// the first moment nothing is waiting, whoever else still holds the write end.
void readWhatIsLeft(win32::PipeReader& reader, std::string& out, bool reading, const Watch& watch) {
  while (reading) {
    const bool done = WaitForSingleObject(reader.event(), 0) == WAIT_OBJECT_0;
    if (!done) {
      if (!reader.hasUnreadBytes()) break;
      WaitForSingleObject(reader.event(), INFINITE);  // a read is in flight and bytes are there
    }
    reading = finishAndWatch(reader, out, watch) && reader.begin();
  }
  const std::size_t before = out.size();
  reader.cancel(out);
  if (watch && out.size() > before) watch(std::string_view(out).substr(before));
}

// The exit code of an ended program, logged; STILL_ACTIVE when it cannot be read, which no
// caller takes for success.
unsigned long exitCodeOf(HANDLE process, std::string_view commandLine) {
  DWORD code = STILL_ACTIVE;
  if (GetExitCodeProcess(process, &code))
    logLine("exit code " + std::to_string(code) + ": " + std::string(commandLine));
  else
    logLine("exit code unknown: " + std::string(commandLine));
  return code;
}

}  // namespace

// Every run has its own pipe, reader and handles, so a run started from a window message
// dispatched while another run waits does not disturb it.
ProgramRun runConsoleProgramWatched(std::string_view commandLine, const Watch& watch) {
  logLine("run: " + std::string(commandLine));
  ProgramRun run;
  auto pipe = win32::createOutputPipe();
  if (!pipe) return run;
  auto child = win32::startProcess(commandLine, SW_HIDE, pipe->write.get());
  pipe->write.reset();  // from here on only the child holds the write end
  if (!child) {
    logLine("could not start: " + std::string(commandLine));
    return run;
  }
  run.started = true;
  win32::PipeReader reader(pipe->read.get());
  bool reading = reader.begin();
  readWhileRunning(reader, child->process.get(), run.output, reading, watch);
  readWhatIsLeft(reader, run.output, reading, watch);
  run.exitCode = exitCodeOf(child->process.get(), commandLine);
  return run;
}

ProgramRun runConsoleProgram(std::string_view commandLine) { return runConsoleProgramWatched(commandLine, nullptr); }

std::string ConsoleRunner(std::string_view commandLine) { return runConsoleProgram(commandLine).output; }

std::optional<unsigned long> runProgramWaiting(std::string_view commandLine, bool hidden) {
  logLine("run: " + std::string(commandLine));
  auto child = win32::startProcess(commandLine, hidden ? SW_HIDE : SW_SHOWNORMAL);
  if (!child) {
    logLine("could not start: " + std::string(commandLine));
    return std::nullopt;
  }
  WaitForSingleObject(child->process.get(), INFINITE);
  return exitCodeOf(child->process.get(), commandLine);
}

bool runProgram(std::string_view commandLine, bool hidden, bool wait) {
  if (wait) return runProgramWaiting(commandLine, hidden).has_value();
  logLine("run: " + std::string(commandLine));
  auto child = win32::startProcess(commandLine, hidden ? SW_HIDE : SW_SHOWNORMAL);
  if (!child) {
    logLine("could not start: " + std::string(commandLine));
    return false;
  }
  WaitForInputIdle(child->process.get(), 1000);
  return true;
}

void enableShutdownPrivilege() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened)) return;
  const win32::UniqueHandle token(opened);
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &wanted.Privileges[0].Luid)) return;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  TOKEN_PRIVILEGES previous{};
  DWORD previousLength = 0;
  AdjustTokenPrivileges(token.get(), FALSE, &wanted, sizeof previous, &previous, &previousLength);
}

bool restartMachine() {
  logLine("restart requested");
  enableShutdownPrivilege();
  if (ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0xFFFF)) return true;
  logLine("Windows refused the restart (error " + std::to_string(GetLastError()) + ")");
  return false;
}

}  // namespace starsail
