// A program run as a child process, its standard output read line by line.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace starsail::engine::testing {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();  // kills it if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line it printed (without the line end); empty once it closed its output.
  std::optional<std::string> readLine();
  void kill();
  // Waits for it to end; its exit status as waitpid reports it.
  int wait();

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
};

}  // namespace starsail::engine::testing
