// Starting programs, capturing console output, restarting the machine.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

// Runs a console program (command line resolved by Windows' usual program search) with its
// window hidden and no input handle; returns everything it wrote to standard output and
// standard error, interleaved as written, unconverted. Empty when the program cannot start.
// Window messages of the calling thread keep being processed while it waits.
std::string ConsoleRunner(std::string_view commandLine);

// Starts a command line, hidden or shown normally. With wait, blocks (processing no messages)
// until the program ends; without, gives it at most one second to become idle. True when the
// program was started.
bool runProgram(std::string_view commandLine, bool hidden, bool wait);

// What a program that was waited for did: whether it started, how it ended, and (for a console
// program) what it wrote.
struct ProgramRun {
  bool started = false;
  unsigned long exitCode = 0;  // meaningful once started
  std::string output;

  bool succeeded() const { return started && exitCode == 0; }
};

// Runs a console program as ConsoleRunner does and reports its exit code with its output.
ProgramRun runConsoleProgram(std::string_view commandLine);

// Runs a console program as runConsoleProgram does, and hands what it writes to `watch` as it
// comes (in pieces of any size, in order), so a long run can show its progress.
ProgramRun runConsoleProgramWatched(std::string_view commandLine, const std::function<void(std::string_view)>& watch);

// Starts a command line hidden or shown normally, blocks (processing no messages) until it ends
// and gives its exit code; nothing when the program could not be started.
std::optional<unsigned long> runProgramWaiting(std::string_view commandLine, bool hidden);

// Enables SeShutdownPrivilege in the token of this process.
void enableShutdownPrivilege();

// Enables the shutdown privilege and requests a forced reboot; returns at once, true when
// Windows took the request.
bool restartMachine();

}  // namespace starsail
