// The fake machine behind the native tests: drives are folders under a temporary root,
// programs are scripted answers, and what the program asks of the machine is recorded.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace starsail::fake {

struct ProgramCall {
  std::string commandLine;
  bool hidden = false;
  bool wait = false;
};

struct Machine {
  std::filesystem::path root;      // drive X: is the folder root / "X"
  std::string windowsVersion = "6.1";
  bool is64Bit = true;

  // Console programs by lower-case program file name ("omnifs32.exe"): their answer to a
  // command line. A program without a script cannot be started (empty output).
  std::map<std::string, std::function<std::string(const std::string&)>> consolePrograms;
  // Programs started by runProgram, by lower-case file name: what they do to the fake machine.
  // Unscripted programs start and do nothing.
  std::map<std::string, std::function<void(const std::string&)>> programs;
  std::vector<std::string> missingPrograms;  // lower-case names that cannot be started

  std::vector<std::string> consoleCalls;
  std::vector<ProgramCall> programCalls;
  std::vector<std::string> shellOpened;
  int restartRequests = 0;
  int privilegeRequests = 0;

  std::recursive_mutex lock;  // guards the records against worker threads
};

Machine& machine();

// A fresh machine with an empty root folder and drive C created.
void resetMachine();

// The host path of a Windows path: "C:\a\b" -> root/C/a/b. Letters are upper-cased.
std::filesystem::path hostPath(std::string_view windowsPath);

// Creates the folder of a drive letter.
void addDrive(char letter);

// The lower-case file name of a command line's program ("C:\x\Ghost32.EXE -a" -> "ghost32.exe").
std::string programName(std::string_view commandLine);

// Waits until every thread started through startThread has ended.
void joinThreads();

}  // namespace starsail::fake
