// The machine the modern staging tests run on: Windows 10 on a GPT disk 0 (C: partition 3, the
// recovery partition 4 without a letter, D: partition 5 with the downloaded image), a DISM
// double that mounts by making the image's folders and notes what the image holds at the
// commit, and a BCD editor that names the objects it creates.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "download/image_digest.h"
#include "modern/modern_handover.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {

inline const std::string optionsId = "{aaaaaaaa-0000-0000-0000-000000000001}";
inline const std::string entryId = "{bbbbbbbb-0000-0000-0000-000000000002}";
inline const std::string winreBytes = "MSWIM winre image";
inline const std::string imageBytes = "MSWIM install image";
inline const std::string agentBytes = "MZ agent x64";
inline const std::string publishedSha256 = std::string(64, 'a');
inline const std::uint64_t editionBytes = std::uint64_t(20) << 30;

class ModernStagingFixture : public HandOffTest {
 protected:
  void SetUp() override {
    HandOffTest::SetUp();
    committedFiles.clear();
    fake::Machine& m = fake::machine();
    m.windowsVersion = "10.0";
    m.drives['C'] = fake::DriveFacts{0, 3};
    fake::addDrive('D', fake::DriveFacts{0, 5});
    fake::addLetterlessPartition(0, 4);
    const auto winre = fake::letterlessPath(0, 4, "\\Recovery\\WindowsRE\\winre.wim");
    std::filesystem::create_directories(winre.parent_path());
    std::ofstream(winre, std::ios::binary) << winreBytes;
    writeFile("C:\\WINDOWS\\Boot\\DVD\\EFI\\boot.sdi", "EFI boot.sdi");
    writeFile("C:\\WINDOWS\\Boot\\DVD\\PCAT\\boot.sdi", "PCAT boot.sdi");
    writeFile("C:\\WINDOWS\\bcdedit.exe", "MZ bcdedit");
    writeFile("D:\\Win11.wim", imageBytes);
    fake::setPayload("StarSailAgent-x64.exe", agentBytes);
    m.consolePrograms["bcdedit.exe"] = [](const std::string& c) -> std::string {
      if (c.find(" /create /device ") != std::string::npos) return "The entry " + optionsId + " was successfully created.\r\n";
      if (c.find(" /create ") != std::string::npos) return "The entry " + entryId + " was successfully created.\r\n";
      return "";
    };
    m.programs["dism.exe"] = [this](const std::string& c) { dismDouble(c); };
    filesBefore = filesOnMachine();
  }

  // What DISM does to the mount folder: the image's own files appear at the mount, and leave at
  // the unmount; the commit notes what the image then holds.
  void dismDouble(const std::string& commandLine) {
    const auto mount = fake::hostPath("D:\\StarSail\\modern\\mount");
    if (commandLine.find("/Mount-") != std::string::npos) {
      std::filesystem::create_directories(mount / "Windows" / "System32");
      std::ofstream(mount / "Windows" / "System32" / "winpe.txt") << "from winre";
    }
    if (commandLine.find("/Unmount-") == std::string::npos || !std::filesystem::exists(mount)) return;
    if (commandLine.find("/Commit") != std::string::npos) {
      for (auto& entry : std::filesystem::recursive_directory_iterator(mount)) {
        if (!entry.is_regular_file()) continue;
        std::string name = std::filesystem::relative(entry.path(), mount).string();
        for (char& ch : name) if (ch == '/') ch = '\\';
        std::ifstream in(entry.path(), std::ios::binary);
        committedFiles[name] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    }
    for (auto& child : std::filesystem::directory_iterator(mount)) std::filesystem::remove_all(child.path());
  }

  // A Windows 10 on UEFI with its recovery environment enabled; the image on D:, checked.
  static ModernHandOver uefiHandOver() {
    ModernHandOver h;
    h.imagePath = "D:\\Win11.wim";
    wim::WimImage edition;
    edition.index = 1;
    edition.name = "Windows 11 专业版";
    edition.totalBytes = editionBytes;
    h.description.images = {edition};
    h.editionIndex = 1;
    h.facts.firmware = {FirmwareType::uefi, true};
    h.facts.systemDrive = 'C';
    h.facts.systemDisk = 0;
    h.facts.style = PartitionStyle::gpt;
    h.facts.recovery = recoveryFromReagentc(
        "Windows RE status:         Enabled\r\n"
        "Windows RE location:       \\\\?\\GLOBALROOT\\device\\harddisk0\\partition4\\Recovery\\WindowsRE\r\n");
    h.facts.systemBitLocker = BitLockerState::off;
    h.facts.architecture = 9;
    h.target = {h.imagePath, 'C', std::uint64_t(100) << 30};
    h.preflight.checks = {{"处理器架构", true, true, "镜像为x64，本机为x64"}};
    h.imageSha256 = publishedSha256;
    return h;
  }

  // The image on C:, which is also the target, with `freeBytes` free there.
  ModernHandOver singlePartitionHandOver(std::uint64_t freeBytes) {
    writeFile("C:\\Win11.wim", imageBytes);
    fake::machine().drives['C'].freeBytes = freeBytes;
    ModernHandOver h = uefiHandOver();
    h.imagePath = "C:\\Win11.wim";
    h.target = {h.imagePath, 'C', freeBytes};
    filesBefore = filesOnMachine();
    return h;
  }

  static std::string imageSha256() { return fileSha256Hex("D:\\Win11.wim").value_or(""); }

  // The programs run, in order, from the log.
  static std::vector<std::string> runLines() {
    std::vector<std::string> runs;
    for (const std::string& line : logLines())
      if (line.rfind("run: ", 0) == 0) runs.push_back(line.substr(5));
    return runs;
  }

  std::map<std::string, std::string> filesBefore;
  std::map<std::string, std::string> committedFiles;  // what the image held at the commit
};

}  // namespace starsail::test
