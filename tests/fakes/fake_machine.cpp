/*
 * Holds the one shared state behind the fakes and maps Windows paths to host files. resetMachine
 * gives it a fresh temporary root and default settings, and must run before anything that touches
 * files. Below the root, each drive is a folder named by its letter and each letterless partition
 * one named by its disk and partition numbers. The path helpers find their way to these folders,
 * while pathKey gives the spelling used for per-path settings.
 */
#include "tests/fakes/fake_machine.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace starsail::fake {

namespace {

// What WMI says about a 64-bit Windows 7 with its system on C:.
std::map<std::string, WmiValue> defaultWmiProperties() {
  return {{"Caption", std::string("Microsoft Windows 7 旗舰版 ")},
          {"OSArchitecture", std::string("64-bit")},
          {"SystemDrive", std::string("C:")},
          {"Version", std::string("6.1.7601")},
          {"BuildNumber", std::string("7601")},
          {"OSType", std::int32_t(18)},
          {"ProductType", std::int32_t(1)},
          {"FreePhysicalMemory", std::string("2097152")},
          {"Debug", false},
          {"LastBootUpTime", std::string("20261215083000.500000+480")},
          {"MUILanguages", std::vector<std::string>{"zh-CN", "en-US"}}};
}

}  // namespace

// Created on first use and kept until the process ends, so a test's changes last until the next
// resetMachine.
Machine& machine() {
  static Machine instance;
  return instance;
}

void resetMachine() {
  resetThreads();
  Machine& m = machine();
  std::lock_guard guard(m.lock);
  // The root is empty before the first reset. Later the old tree goes with all its files, so host
  // paths kept from an earlier test no longer lead anywhere.
  if (!m.root.empty()) std::filesystem::remove_all(m.root);
  std::string pattern = (std::filesystem::temp_directory_path() / "starsail-fake-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, hence the writable string.
  m.root = mkdtemp(pattern.data());
  m.windowsVersion = "6.1";
  m.is64Bit = true;
  m.consolePrograms.clear();
  m.programs.clear();
  m.missingPrograms.clear();
  m.exitCodes.clear();
  m.consoleCalls.clear();
  m.programCalls.clear();
  m.shellOpened.clear();
  m.httpAnswers.clear();
  m.httpResponses.clear();
  m.httpRequests.clear();
  m.httpServer = nullptr;
  m.httpExchanges.clear();
  m.realNetwork = false;
  m.dialogAnswers.clear();
  m.dialogsShown.clear();
  m.overwriteAnswers.clear();
  m.overwritePrompts.clear();
  m.chosenFolder.clear();
  m.folderBrowserTitles.clear();
  m.restartRequests = 0;
  m.restartRefused = false;
  m.privilegeRequests = 0;
  m.drives.clear();
  m.physicalDisks.clear();
  m.lentLetters.clear();
  m.writeFaults.clear();
  m.fileAttributes.clear();
  m.shortNames.clear();
  m.shellCopyOutcome = ShellCopyOutcome::copies;
  m.shellCopies.clear();
  m.testMachine = true;
  m.wow64 = false;
  m.httpAnswers.clear();
  m.httpResponses.clear();
  m.httpRequests.clear();
  m.pingReplyMs = 0;
  m.pings.clear();
  m.wmiProperties = defaultWmiProperties();
  m.wmiUp = true;
  m.wmiQueries.clear();
  m.userName = "tester";
  m.firmware = {FirmwareType::bios, std::nullopt};
  m.diskLayouts.clear();
  m.bitLocker.clear();
  m.nativeArchitecture = 9;
  m.editionId = "Professional";
  // Needs the new root and the emptied drive map, so it comes last. It takes the lock again while
  // this function holds it, so the lock must allow that on one thread.
  addDrive('C', DriveFacts{});
}

// Makes the folder only; without facts the drive has no storage numbers and no free space to
// report.
void addDrive(char letter) {
  std::filesystem::create_directories(machine().root / std::string(1, char(std::toupper(letter))));
}

void addDrive(char letter, DriveFacts facts) {
  addDrive(letter);
  std::lock_guard guard(machine().lock);
  machine().drives[char(std::toupper(static_cast<unsigned char>(letter)))] = facts;
}

std::filesystem::path addLetterlessPartition(int disk, int partition) {
  const auto folder = letterlessPath(disk, partition, "");
  std::filesystem::create_directories(folder);
  return folder;
}

// Disk 0, partition 2 and "\a\b.txt" give #0.2/a/b.txt under the root. The # keeps these folders
// apart from the drives' one-letter names.
std::filesystem::path letterlessPath(int disk, int partition, std::string_view pathAfterRoot) {
  const std::string folder = "#" + std::to_string(disk) + "." + std::to_string(partition);
  // Lets hostPath do the slash handling under a made-up drive "?", then cuts that drive off again.
  // An empty path leaves ".", which means the partition's folder itself.
  const auto onDrive = hostPath("?:" + std::string(pathAfterRoot)).lexically_relative(machine().root / "?");
  return onDrive == "." ? machine().root / folder : machine().root / folder / onDrive;
}

// "c:\Temp\x" becomes C/Temp/x under the root. Only the drive letter's case is changed, so on a
// host that minds case the rest must be spelled alike each time.
std::filesystem::path hostPath(std::string_view windowsPath) {
  std::filesystem::path out = machine().root;
  if (windowsPath.size() >= 2 && windowsPath[1] == ':') {
    out /= std::string(1, char(std::toupper(static_cast<unsigned char>(windowsPath[0]))));
    windowsPath.remove_prefix(2);
  }
  std::string rest(windowsPath);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  // With its slashes still in front, the rest would be an absolute path, and /= would throw the
  // root away.
  if (!rest.empty()) out /= rest;
  return out;
}

// Only case is evened out: the same path written with forward slashes has a different key.
std::string pathKey(std::string_view windowsPath) {
  std::string key(windowsPath);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return key;
}

// The program's bare file name in lower case: "C:\My Tools\Run.EXE" -x in quotes gives run.exe.
// Without quotes the name ends at the first space, so a path with spaces needs them.
std::string programName(std::string_view commandLine) {
  std::string first;
  if (!commandLine.empty() && commandLine.front() == '"') {
    auto end = commandLine.find('"', 1);
    // end counts from the opening quote, so the name is end - 1 long. With no closing quote, npos
    // takes all that is left.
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
