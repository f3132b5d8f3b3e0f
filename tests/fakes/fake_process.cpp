// Programs on the fake machine: scripted answers and exit codes, every call recorded. attrib
// works on the machine's file attributes as the real one does, unless a test scripts it.
#include <algorithm>
#include <sstream>

#include "platform/log.h"
#include "platform/process.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// The exit-code script runs with the machine's lock held. The lock is recursive, so the script may
// use the machine on this thread, but waiting there for another thread that needs the lock would
// deadlock.
unsigned long exitCodeFor(const std::string& name, const std::string& commandLine) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  auto it = m.exitCodes.find(name);
  return it == m.exitCodes.end() ? 0 : it->second(commandLine);
}

unsigned long logEnd(const std::string& name, const std::string& commandLine) {
  const unsigned long code = exitCodeFor(name, commandLine);
  logLine("exit code " + std::to_string(code) + ": " + commandLine);
  return code;
}

// "attrib -s -r -h C:\boot.ini": the switches change the flags of the one file named.
void attrib(const std::string& commandLine) {
  std::istringstream words(commandLine);
  std::string word, path;
  unsigned set = 0, cleared = 0;
  words >> word;  // the program
  while (words >> word) {
    // Only a two-character word starting with + or - is a switch; of the other words, the last
    // becomes the path.
    const bool plus = word.size() == 2 && word[0] == '+', minus = word.size() == 2 && word[0] == '-';
    if (!plus && !minus) {
      path = word;
      continue;
    }
    const char flag = char(std::tolower(static_cast<unsigned char>(word[1])));
    // Other letters, such as the a in -a, give no bit and change nothing.
    const unsigned bit = flag == 'r' ? fake::FileAttribute::readOnly
                         : flag == 'h' ? fake::FileAttribute::hidden
                         : flag == 's' ? fake::FileAttribute::system
                                       : 0;
    (plus ? set : cleared) |= bit;
  }
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  if (path.empty() || !std::filesystem::exists(fake::hostPath(path))) return;
  unsigned& flags = m.fileAttributes[fake::pathKey(path)];
  // Clearing comes first, so a flag both cleared and set ends up set. With flags 0x7, "-s -r"
  // clears 0x5 and leaves 0x2, hidden.
  flags = (flags & ~cleared) | set;
}

// Records the call; false when the program cannot be started.
bool start(const std::string& commandLine, bool hidden, bool wait, std::function<void(const std::string&)>& effect) {
  logLine("run: " + commandLine);
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  // Recorded before the check for missing programs, so a failed start appears in programCalls too.
  m.programCalls.push_back({commandLine, hidden, wait});
  const std::string name = fake::programName(commandLine);
  if (std::find(m.missingPrograms.begin(), m.missingPrograms.end(), name) != m.missingPrograms.end()) {
    logLine("could not start: " + commandLine);
    return false;
  }
  auto it = m.programs.find(name);
  // A test's script is looked up first and so replaces the built-in attrib; other unscripted
  // programs leave effect empty.
  if (it != m.programs.end()) effect = it->second;
  else if (name == "attrib" || name == "attrib.exe") effect = attrib;
  return true;
}

}  // namespace

// The script's answer reaches the watcher line by line, as a program that prints its progress
// as it goes would deliver it.
ProgramRun runConsoleProgramWatched(std::string_view commandLine, const std::function<void(std::string_view)>& watch) {
  const std::string line(commandLine);
  logLine("run: " + line);
  auto& m = fake::machine();
  std::function<std::string(const std::string&)> script;
  const std::string name = fake::programName(line);
  {
    std::lock_guard guard(m.lock);
    m.consoleCalls.push_back(line);
    auto it = m.consolePrograms.find(name);
    if (it == m.consolePrograms.end()) {
      logLine("could not start: " + line);
      return {};
    }
    // Copied so that the script runs after the lock is released and other threads can use the
    // machine meanwhile.
    script = it->second;
  }
  ProgramRun run{true, 0, script(line)};
  if (watch) {
    std::string_view rest = run.output;
    while (!rest.empty()) {
      const auto end = rest.find_first_of("\r\n");
      // Each piece keeps its line-end character, and CR and LF each end one: "10%\r\n20%" arrives
      // as "10%\r", "\n" and "20%".
      const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
      watch(rest.substr(0, length));
      rest.remove_prefix(length);
    }
  }
  // Asked for only now, so an exit-code script sees what the program's script and the watcher did.
  run.exitCode = logEnd(name, line);
  return run;
}

ProgramRun runConsoleProgram(std::string_view commandLine) { return runConsoleProgramWatched(commandLine, nullptr); }

std::string ConsoleRunner(std::string_view commandLine) { return runConsoleProgram(commandLine).output; }

// No value means the program could not start; a non-zero exit code is still a value, so runProgram
// returns true for it.
std::optional<unsigned long> runProgramWaiting(std::string_view commandLine, bool hidden) {
  const std::string line(commandLine);
  std::function<void(const std::string&)> effect;
  if (!start(line, hidden, true, effect)) return std::nullopt;
  if (effect) effect(line);
  return logEnd(fake::programName(line), line);
}

bool runProgram(std::string_view commandLine, bool hidden, bool wait) {
  if (wait) return runProgramWaiting(commandLine, hidden).has_value();
  const std::string line(commandLine);
  std::function<void(const std::string&)> effect;
  if (!start(line, hidden, false, effect)) return false;
  // The effect runs to its end before this returns, even without waiting; no exit code is asked
  // for or logged.
  if (effect) effect(line);
  return true;
}

void enableShutdownPrivilege() {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  ++m.privilegeRequests;
}

bool restartMachine() {
  logLine("restart requested");
  enableShutdownPrivilege();
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  // Counted before the answer, so refused requests are included; the call above raises
  // privilegeRequests as well.
  ++m.restartRequests;
  return !m.restartRefused;
}

}  // namespace starsail
