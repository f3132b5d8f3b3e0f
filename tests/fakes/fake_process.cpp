// Programs on the fake machine: scripted answers, every call recorded.
#include <algorithm>

#include "platform/process.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

std::string ConsoleRunner(std::string_view commandLine) {
  auto& m = fake::machine();
  std::function<std::string(const std::string&)> script;
  {
    std::lock_guard guard(m.lock);
    m.consoleCalls.emplace_back(commandLine);
    auto it = m.consolePrograms.find(fake::programName(commandLine));
    if (it == m.consolePrograms.end()) return {};
    script = it->second;
  }
  return script(std::string(commandLine));
}

bool runProgram(std::string_view commandLine, bool hidden, bool wait) {
  auto& m = fake::machine();
  std::function<void(const std::string&)> effect;
  {
    std::lock_guard guard(m.lock);
    m.programCalls.push_back({std::string(commandLine), hidden, wait});
    const std::string name = fake::programName(commandLine);
    if (std::find(m.missingPrograms.begin(), m.missingPrograms.end(), name) != m.missingPrograms.end())
      return false;
    auto it = m.programs.find(name);
    if (it != m.programs.end()) effect = it->second;
  }
  if (effect) effect(std::string(commandLine));
  return true;
}

void enableShutdownPrivilege() {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  ++m.privilegeRequests;
}

void restartMachine() {
  enableShutdownPrivilege();
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  ++m.restartRequests;
}

}  // namespace starsail
