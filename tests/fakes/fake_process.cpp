// Programs on the fake machine: scripted answers, every call recorded.
#include <algorithm>

#include "platform/log.h"
#include "platform/process.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

std::string ConsoleRunner(std::string_view commandLine) {
  logLine("run: " + std::string(commandLine));
  auto& m = fake::machine();
  std::function<std::string(const std::string&)> script;
  {
    std::lock_guard guard(m.lock);
    m.consoleCalls.emplace_back(commandLine);
    auto it = m.consolePrograms.find(fake::programName(commandLine));
    if (it == m.consolePrograms.end()) {
      logLine("could not start: " + std::string(commandLine));
      return {};
    }
    script = it->second;
  }
  std::string out = script(std::string(commandLine));
  logLine("exit code 0: " + std::string(commandLine));
  return out;
}

bool runProgram(std::string_view commandLine, bool hidden, bool wait) {
  logLine("run: " + std::string(commandLine));
  auto& m = fake::machine();
  std::function<void(const std::string&)> effect;
  {
    std::lock_guard guard(m.lock);
    m.programCalls.push_back({std::string(commandLine), hidden, wait});
    const std::string name = fake::programName(commandLine);
    if (std::find(m.missingPrograms.begin(), m.missingPrograms.end(), name) != m.missingPrograms.end()) {
      logLine("could not start: " + std::string(commandLine));
      return false;
    }
    auto it = m.programs.find(name);
    if (it != m.programs.end()) effect = it->second;
  }
  if (effect) effect(std::string(commandLine));
  if (wait) logLine("exit code 0: " + std::string(commandLine));
  return true;
}

void enableShutdownPrivilege() {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  ++m.privilegeRequests;
}

void restartMachine() {
  logLine("restart requested");
  enableShutdownPrivilege();
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  ++m.restartRequests;
}

}  // namespace starsail
