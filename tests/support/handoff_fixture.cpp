/*
 * Sets up a fake Windows XP or Windows 7 machine for the hand-off tests and reads back what a
 * hand-off did to it. Windows paths are turned into host paths by fake::hostPath, so the machine's
 * files are ordinary files under its root. SetUp runs before a test and leaves a machine without a
 * Windows version of the fixture's choosing; the test then calls one of the make functions. The
 * reading functions look at the host files and at the records the fakes keep of program calls and
 * message boxes.
 */
#include "tests/support/handoff_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "state/app_state.h"
#include "platform/files.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/fakes/headless_kit.h"

namespace starsail::test {

void HandOffTest::SetUp() {
  fake::resetMachine();
  fake::resetKit();
  // The resets come before the payloads are set, or they would take away what was just put in.
  fake::resetPayloads();
  fake::setPayload("smldr", loaderBytes);
  fake::setPayload("smdos.ima", dosImageBytes);
  fake::setPayload("bootfont.bin", "NT boot font");
  fake::setPayload("smldr.mbr", "\xFA\x33\xC0 GRLDR boot sector");
  fake::setPayload("bcdedit.exe", "MZ bcdedit");
  fake::setPayload("ghost32.exe", "MZ ghost32");
  // The application state is shared by the whole test program, so a test would otherwise start
  // with what the one before it left.
  appState() = AppState{};
  std::filesystem::create_directories(fake::hostPath(programFolder()));  // the program's own folder
}

void HandOffTest::TearDown() { fake::resetPayloads(); }

void HandOffTest::makeXpMachine() {
  fake::machine().windowsVersion = "5.1";
  writeFile("C:\\ntldr", "NTLDR");
  writeFile("C:\\boot.ini", xpBootIni);
  // Attributes are kept in a map of the fake machine beside the host file, under the path in lower
  // case.
  fake::machine().fileAttributes["c:\\boot.ini"] =
      fake::FileAttribute::readOnly | fake::FileAttribute::hidden | fake::FileAttribute::system;
}

void HandOffTest::makeWin7Machine() {
  fake::machine().windowsVersion = "6.1";
  writeFile("C:\\bootmgr", "BOOTMGR");
  writeFile("C:\\boot\\BCD", "regf store");
  // Other bcdedit commands print nothing; the spaces around /create make it match as a whole word.
  fake::machine().consolePrograms["bcdedit.exe"] = [](const std::string& commandLine) {
    return commandLine.find(" /create ") != std::string::npos ? createdOutput : std::string();
  };
}

void HandOffTest::writeFile(const std::string& windowsPath, const std::string& bytes) {
  const auto host = fake::hostPath(windowsPath);
  std::filesystem::create_directories(host.parent_path());
  // Binary mode keeps the bytes as given, and the temporary stream is closed at the end of the
  // statement, so a read straight after sees them.
  std::ofstream(host, std::ios::binary) << bytes;
}

std::string HandOffTest::readFile(const std::string& windowsPath) {
  std::ifstream in(fake::hostPath(windowsPath), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool HandOffTest::exists(const std::string& windowsPath) { return std::filesystem::exists(fake::hostPath(windowsPath)); }

std::map<std::string, std::string> HandOffTest::filesOnMachine() {
  // Sorted by path, so two snapshots compare equal whatever order the folders are walked in.
  std::map<std::string, std::string> files;
  const auto root = fake::machine().root;
  for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // The program's own log is no state of the machine the hand-off could leave behind.
    if (!entry.is_regular_file() || entry.path().filename().string().find("StarSail") == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[std::filesystem::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

std::vector<std::string> HandOffTest::logLines() {
  std::vector<std::string> lines;
  const std::string text = readFile(logFilePath());
  if (text == "<missing>") return lines;
  std::size_t start = 0;
  // Takes lines that end in \r\n; an unfinished last one is left out. Every line must carry its 20
  // characters of time: one from 0 with its end at 25 gives 5 characters from 20, and the next
  // starts at 27.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start + 20, end - start - 20));  // after "YYYY-MM-DD hh:mm:ss "
  return lines;
}

std::vector<std::string> HandOffTest::programCalls() {
  std::vector<std::string> lines;
  for (const auto& call : fake::machine().programCalls) lines.push_back(call.commandLine);
  return lines;
}

std::vector<std::string> HandOffTest::boxTexts() {
  std::vector<std::string> texts;
  for (const auto& box : fake::kit().boxes) texts.push_back(box.text);
  return texts;
}

}  // namespace starsail::test
