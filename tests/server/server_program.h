#pragma once
// The starsail-server program as a child process: run to its end, or kept running while a
// test talks to it.

#include <sys/types.h>

#include <string>
#include <vector>

namespace starsail::server::testing {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the program with these arguments until it exits.
ProgramRun runServerProgram(const std::vector<std::string>& args);
// The same for another program.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args);

// Starts the program (starsail-server unless another one that takes its options is named) and
// waits for its start-up line; ended with SIGTERM when the object goes.
class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& args);
  ServerProcess(const std::string& program, const std::vector<std::string>& args);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The line on stderr that names the address it serves on; when it ended without one, the last
  // line it wrote ("" if none).
  const std::string& startupLine() const { return startupLine_; }

  // The most memory the program has held so far (its peak resident set), in KiB; -1 when it
  // cannot be read.
  long peakResidentKiB() const;

 private:
  pid_t pid_ = -1;
  int errPipe_ = -1;
  std::string startupLine_;
};

}  // namespace starsail::server::testing
