/*
 * Starts a program with fork and execv and connects its standard output to a pipe that readLine
 * reads through a stdio stream. The object owns both the process and the stream, and its
 * destructor kills and reaps a child that has not been waited for. A pid_ of -1 means there is no
 * child left to signal.
 */
#include "tests/engine/support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace starsail::engine::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  std::vector<char*> argv;
  // The pointers borrow the strings in arguments, which outlive the exec; the first one is also
  // the path of the program.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  // The parent's write end is already closed here; otherwise readLine would never see the end of
  // the output.
  output_ = ::fdopen(pipeEnds[0], "r");
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill();
    wait();
  }
  if (output_) std::fclose(output_);
}

std::optional<std::string> ChildProcess::readLine() {
  char* line = nullptr;
  std::size_t capacity = 0;
  const ssize_t length = ::getline(&line, &capacity, output_);
  std::optional<std::string> text;
  // "ok\n" has length 3 and yields the two characters "ok"; a last line without a newline is kept
  // whole.
  if (length >= 0) text = std::string(line, static_cast<std::size_t>(length) - (length > 0 && line[length - 1] == '\n'));
  std::free(line);
  return text;
}

void ChildProcess::kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int ChildProcess::wait() {
  int status = 0;
  // Once reaped, the number may go to another process, so it is forgotten and a later kill() does
  // nothing.
  if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
  return status;
}

}  // namespace starsail::engine::testing
