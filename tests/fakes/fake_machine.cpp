#include "tests/fakes/fake_machine.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace starsail::fake {

Machine& machine() {
  static Machine instance;
  return instance;
}

void resetMachine() {
  joinThreads();
  Machine& m = machine();
  std::lock_guard guard(m.lock);
  if (!m.root.empty()) std::filesystem::remove_all(m.root);
  std::string pattern = (std::filesystem::temp_directory_path() / "starsail-fake-XXXXXX").string();
  m.root = mkdtemp(pattern.data());
  m.windowsVersion = "6.1";
  m.is64Bit = true;
  m.consolePrograms.clear();
  m.programs.clear();
  m.missingPrograms.clear();
  m.consoleCalls.clear();
  m.programCalls.clear();
  m.shellOpened.clear();
  m.httpAnswers.clear();
  m.httpRequests.clear();
  m.httpServer = nullptr;
  m.httpExchanges.clear();
  m.realNetwork = false;
  m.chosenFolder.clear();
  m.folderBrowserTitles.clear();
  m.restartRequests = 0;
  m.privilegeRequests = 0;
  m.drives.clear();
  m.physicalDisks.clear();
  m.writeFaults.clear();
  m.shellCopyOutcome = ShellCopyOutcome::copies;
  m.shellCopies.clear();
  m.testMachine = true;
  m.wow64 = false;
  addDrive('C', DriveFacts{});
}

void addDrive(char letter) {
  std::filesystem::create_directories(machine().root / std::string(1, char(std::toupper(letter))));
}

void addDrive(char letter, DriveFacts facts) {
  addDrive(letter);
  std::lock_guard guard(machine().lock);
  machine().drives[char(std::toupper(static_cast<unsigned char>(letter)))] = facts;
}

std::filesystem::path hostPath(std::string_view windowsPath) {
  std::filesystem::path out = machine().root;
  if (windowsPath.size() >= 2 && windowsPath[1] == ':') {
    out /= std::string(1, char(std::toupper(static_cast<unsigned char>(windowsPath[0]))));
    windowsPath.remove_prefix(2);
  }
  std::string rest(windowsPath);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  if (!rest.empty()) out /= rest;
  return out;
}

std::string programName(std::string_view commandLine) {
  std::string first;
  if (!commandLine.empty() && commandLine.front() == '"') {
    auto end = commandLine.find('"', 1);
    first = std::string(commandLine.substr(1, end == std::string_view::npos ? end : end - 1));
  } else {
    first = std::string(commandLine.substr(0, commandLine.find(' ')));
  }
  auto slash = first.find_last_of("\\/");
  if (slash != std::string::npos) first.erase(0, slash + 1);
  std::transform(first.begin(), first.end(), first.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return first;
}

}  // namespace starsail::fake
