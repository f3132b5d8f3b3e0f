/*
 * Runs programs as child processes, either to completion or as a server in the background. Both
 * ways prepare the child's standard streams in a SpawnActions and start it through spawnServer.
 * runProgram waits for the exit and then reads the output from files. ServerProcess instead reads
 * the error stream through a pipe until the address line appears, and its destructor ends the
 * child and collects its status.
 */
#include "server_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace starsail::server::testing {
namespace {

// Ties the spawn actions to a scope, so they are released when spawnServer throws as well.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

pid_t spawnServer(const std::string& program, const std::vector<std::string>& args, SpawnActions& actions) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, so all must not change after this and must outlive the
  // spawn call.
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting errno, and it does not search PATH, so
  // program has to be a path.
  if (posix_spawn(&pid, argv[0], actions.get(), nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + all.front());
  }
  return pid;
}

int waitForExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal gives 128 plus its number, as shells do: SIGTERM, 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProgramRun runServerProgram(const std::vector<std::string>& args) { return runProgram(STARSAIL_SERVER_PROGRAM, args); }

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  const starsail::testing::TempFolder temp;
  const auto outFile = temp.path() / "out";
  const auto errFile = temp.path() / "err";
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Files take any amount of output while the parent waits; a pipe nobody reads could fill up and
  // block the child for good.
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT, 0600);
  ProgramRun run;
  run.exitCode = waitForExit(spawnServer(program, args, actions));
  run.out = starsail::testing::readFile(outFile);
  run.err = starsail::testing::readFile(errFile);
  return run;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args) : ServerProcess(STARSAIL_SERVER_PROGRAM, args) {}

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& args) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child, while the copy made by dup2 loses the
  // flag and survives as its standard error.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  errPipe_ = fds[0];
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), fds[1], STDERR_FILENO);
  try {
    pid_ = spawnServer(program, args, actions);
  } catch (...) {
    ::close(fds[0]);
    ::close(fds[1]);
    // The destructor does not run for a constructor that throws, hence both ends are closed by
    // hand.
    throw;
  }
  ::close(fds[1]);
  // Blocks until the program has bound its port (the line naming the address is written after
  // that) or has ended; warnings about the keys may come first.
  std::string line;
  char c;
  // read returns 0 once no write end is open, which is how the child's end is noticed; that needs
  // the parent's own copy closed first.
  while (::read(errPipe_, &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    // Holds the latest complete line, so if the program ends without naming an address, its last
    // message remains.
    startupLine_ = line;
    if (line.find("http://") != std::string::npos) break;
    line.clear();
  }
}

long ServerProcess::peakResidentKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string name;
  long kibibytes = -1;
  while (status >> name) {
    // Reads the number after the name, as in "VmHWM: 5120 kB", giving 5120. Other lines are
    // skipped up to their end, and -1 means the value could not be read.
    if (name == "VmHWM:" && status >> kibibytes) return kibibytes;
    status.ignore(4096, '\n');
  }
  return -1;
}

ServerProcess::~ServerProcess() {
  ::kill(pid_, SIGTERM);
  // Waiting before the pipe is closed lets the child still write to its error stream while it
  // shuts down, and leaves no zombie behind.
  waitForExit(pid_);
  ::close(errPipe_);
}

}  // namespace starsail::server::testing
