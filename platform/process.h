// Starting programs, capturing console output, restarting the machine.
#pragma once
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

// Enables SeShutdownPrivilege in the token of this process.
void enableShutdownPrivilege();

// Enables the shutdown privilege and requests a forced reboot; returns at once.
void restartMachine();

}  // namespace starsail
