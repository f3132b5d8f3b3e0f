/*
 * Builds the recovery environment on the fake machine, runs the agent there and gives the tests
 * its traces. SetUp lays out the drives, writes the plan through placeImage and installs scripts
 * that stand for the console programs. Those scripts change host folders and the fixture's own
 * fields, so a test steers a run by setting dismExit, duringApply or the plan beforehand; a
 * changed plan reaches the agent after writePlan. A run goes through runCutAt, which collects the
 * statuses the agent shows and can end it by throwing PowerCut.
 */
#include "tests/unit/agent/agent_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fakes/fake_machine.h"
#include "tests/support/test_wims.h"
#include "util/sha256.h"

namespace starsail::testing {
namespace {

// The letter a "mountvol Z: /s" names.
char letterIn(const std::string& commandLine) { return commandLine.at(commandLine.find(' ') + 1); }

// A restart takes the lent letter away: the folder mountvol moved to Z goes back to its letterless
// place. Nothing happens when the cut came while no letter was lent.
void returnEspLetter() {
  auto& m = fake::machine();
  const auto z = m.root / "Z";
  if (std::filesystem::exists(z)) std::filesystem::rename(z, fake::letterlessPath(0, 1, ""));
}

}  // namespace

// The machine is reset first, since everything after it adds drives, files and scripts to it.
void AgentFixture::SetUp() {
  fake::resetMachine();
  bcdDefault = windowsEntry;
  shown.clear();
  duringApply = nullptr;
  dismExit = 0;
  auto& m = fake::machine();
  fake::addDrive('X', fake::DriveFacts{-1, 1, 5});
  writeFile(tokenFile, markerText(agentTokenText));
  fake::addDrive('E', fake::DriveFacts{0, 3});
  writeMarker('E', VolumeRole::target);
  writeFile("E:\\Windows\\System32\\old.txt", "old windows");
  writeFile("E:\\Users\\me\\doc.txt", "my document");
  writeFile("E:\\Program Files\\App\\app.exe", "app");
  writeFile("E:\\ProgramData\\settings.ini", "settings");
  fake::addDrive('F', fake::DriveFacts{1, 1});
  writeMarker('F', VolumeRole::store);
  fake::addLetterlessPartition(0, 1);
  std::filesystem::create_directories(fake::letterlessPath(0, 1, "\\EFI\\Microsoft\\Boot"));
  std::ofstream(fake::letterlessPath(0, 1, "\\EFI\\Microsoft\\Boot\\BCD")) << "bcd";

  // These fields have to be filled in before placeImage below, which writes the plan file with
  // them.
  plan.token = agentTokenText;
  plan.firmware = Firmware::uefi;
  plan.index = 2;
  plan.edition = "Windows 11 家庭版";
  plan.editionBytes = std::uint64_t(10) << 30;
  plan.entry = ourEntry;
  plan.ramdiskOptions = ourOptions;
  placeImage('F', "\\StarSail\\Win11.wim");

  // Lending a letter renames the partition's folder, so its files are found in one place at a
  // time. Mounting it twice, or giving back a letter that was not lent, makes the rename throw.
  m.consolePrograms["mountvol"] = [](const std::string& line) {
    const auto letter = fake::machine().root / std::string(1, letterIn(line));
    if (line.ends_with(" /s"))
      std::filesystem::rename(fake::letterlessPath(0, 1, ""), letter);
    else
      std::filesystem::rename(letter, fake::letterlessPath(0, 1, ""));
    return std::string();
  };
  // The default printed is the current value of bcdDefault, so a later /enum sees what an earlier
  // /default set. The boot manager's own identifier differs from windowsEntry in its last digit,
  // which catches a reader that takes the wrong line.
  m.consolePrograms["bcdedit"] = [this](const std::string& line) {
    if (line.ends_with(" /enum {bootmgr} /v"))
      return "Windows 启动管理器\r\n--------------------\r\n标识符                  "
             "{9dea862c-5cdd-4e70-acc1-f32b344d479f}\r\n"
             "device                  partition=\\Device\\HarddiskVolume1\r\ndefault                 " +
             bcdDefault + "\r\ndisplayorder            " + bcdDefault + "\r\n";
    // " /default " is 10 characters long, so the rest of the line from there is the entry's
    // identifier.
    if (const auto at = line.find(" /default "); at != std::string::npos) bcdDefault = line.substr(at + 10);
    return std::string();
  };
  // The tree is written before duringApply runs, so a PowerCut thrown there leaves new files on E:
  // and no output or exit code for the agent.
  m.consolePrograms["dism"] = [this](const std::string& line) {
    for (const char* file : {"E:\\Windows\\System32\\new.txt", "E:\\Users\\Default\\NTUSER.DAT",
                             "E:\\Program Files\\Common Files\\new.txt", "E:\\ProgramData\\new.txt"})
      writeFile(file, "new windows");
    if (duringApply) duringApply(line);
    return std::string(
        "Deployment Image Servicing and Management tool\r\nVersion: 10.0.22621.1\r\n\r\nApplying image\r\n"
        "[==                         4.0%                           ]\r"
        "[==============            55.5%                           ]\r"
        "[==========================100.0%==========================]\r\n"
        "The operation completed successfully.\r\n");
  };
  // Read when the agent asks, so a test can still set dismExit after SetUp.
  m.exitCodes["dism"] = [this](const std::string&) { return dismExit; };
  // These print nothing and change nothing. A test that needs format to empty E: replaces its
  // script.
  for (const char* name : {"bcdboot", "format", "wpeutil"})
    m.consolePrograms[name] = [](const std::string&) { return std::string(); };
}

void AgentFixture::placeImage(char volume, const std::string& image) {
  const std::string bytes = testWimBytes("two.wim");
  writeFile(std::string(1, volume) + ":" + image, bytes);
  // The plan holds the path without its volume. Size and digest are taken from the bytes just
  // written, so the plan fits the image until a test alters one of them.
  plan.image = image;
  plan.imageBytes = bytes.size();
  plan.imageSha256 = sha256Hex(bytes);
  writePlan();
}

void AgentFixture::writePlan() { writeFile("F:\\StarSail\\modern\\plan.ini", planText(plan)); }

void AgentFixture::writeMarker(char letter, VolumeRole role, const std::string& token) {
  writeFile(std::string(1, letter) + ":" + markerFileName(role), markerText(token));
}

void AgentFixture::writeFile(const std::string& path, const std::string& bytes) {
  const auto host = fake::hostPath(path);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << bytes;
}

// A missing file reads as "", the same as an empty one.
std::string AgentFixture::fileText(const std::string& path) {
  std::ifstream in(fake::hostPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

AgentEnd AgentFixture::runAgentOnce() { return runCutAt(nullptr); }

AgentEnd AgentFixture::runCutAt(const std::function<bool(const AgentStatus&)>& cutHere) {
  AgentSetup setup{tokenFile, [&](const AgentStatus& status) {
                     // Recorded before the cut is decided, so the status that caused it is in
                     // shown too.
                     shown.push_back(status);
                     if (cutHere && cutHere(status)) throw PowerCut{};
                   }};
  try {
    return runAgent(setup);
  } catch (const PowerCut&) {
    // Done for a PowerCut only: when the agent returns by itself with the letter still lent, the
    // test has to move the folder back before the next start.
    returnEspLetter();
    throw;
  }
}

AgentProgress AgentFixture::progress() { return parseProgress(fileText("F:\\StarSail\\modern\\agent.state")); }

std::vector<std::string> AgentFixture::commands() const { return fake::machine().consoleCalls; }

void AgentFixture::forgetCommands() { fake::machine().consoleCalls.clear(); }

// A lent letter shows as the letterless folder being gone.
bool AgentFixture::espMounted() const { return !std::filesystem::exists(fake::letterlessPath(0, 1, "")); }

// The order matters to the tests that compare whole runs: the default is read before it is
// replaced, and the letter is given back after the last edit of the store.
std::vector<std::string> uefiRunCommands(const std::string& imageOnStore) {
  return {"mountvol Z: /s",
          "bcdedit /store Z:\\EFI\\Microsoft\\Boot\\BCD /enum {bootmgr} /v",
          std::string("bcdedit /store Z:\\EFI\\Microsoft\\Boot\\BCD /default ") + ourEntry,
          "dism /Apply-Image /ImageFile:\"" + imageOnStore + "\" /Index:2 /ApplyDir:E:\\",
          "bcdboot E:\\Windows /s Z: /f UEFI",
          std::string("bcdedit /store Z:\\EFI\\Microsoft\\Boot\\BCD /delete ") + ourEntry,
          std::string("bcdedit /store Z:\\EFI\\Microsoft\\Boot\\BCD /delete ") + ourOptions,
          "mountvol Z: /d",
          "wpeutil reboot"};
}

}  // namespace starsail::testing
