// This test program doubles as the child the tests start: "win_process.exe --child MODE ...".
#pragma once
#include <string>

namespace starsail::test {

// Runs the child mode named on the command line; the process exit code.
int runChild();

// What "--child write-both ROUNDS" writes, stdout and stderr taking turns.
std::string writeBothOutput(int rounds);
// What "--child pattern BYTES" writes to stdout, in writes of uneven sizes.
std::string patternOutput(int bytes);

}  // namespace starsail::test
