// The fake machines the hand-off tests run on, and what they look at afterwards.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace starsail::test {

// The bytes real boot files start with are not needed here; distinct bytes per payload are.
inline const char* const loaderBytes = "\xEB\x3E\x90GRLDR loader";
inline const char* const dosImageBytes = "\x1F\x8B\x08\x08 DOS floppy image";

// boot.ini as Windows XP Setup writes it.
inline const std::string xpBootIni =
    "[boot loader]\r\n"
    "timeout=30\r\n"
    "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin /fastdetect\r\n";

// What the BCD editor of a Chinese Windows 7 prints for /create: "项 {…} 已成功创建。" in code page 936.
inline const std::string createdOutput =
    "\xCF\xEE {0cb3b571-2f2e-11e0-b2f1-806e6f6e6963} \xD2\xD1\xB3\xC9\xB9\xA6\xB4\xB4\xBD\xA8\xA1\xA3\r\n";
inline const std::string createdId = "{0cb3b571-2f2e-11e0-b2f1-806e6f6e6963}";

class HandOffTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Windows XP (5.1): ntldr and boot.ini (read-only, hidden, system) at the root of C:.
  void makeXpMachine();
  // Windows 7 (6.1): bootmgr and \boot\BCD on C:, the BCD editor answering /create.
  void makeWin7Machine();

  static void writeFile(const std::string& windowsPath, const std::string& bytes);
  static std::string readFile(const std::string& windowsPath);  // "<missing>" when absent
  static bool exists(const std::string& windowsPath);
  // Every file of the machine, by host path relative to its root, with its bytes.
  static std::map<std::string, std::string> filesOnMachine();
  // The lines of StarSail.log without their times, in order.
  static std::vector<std::string> logLines();
  // The command lines started with runProgram, in order.
  static std::vector<std::string> programCalls();
  // The texts of the message boxes shown, in order.
  static std::vector<std::string> boxTexts();
};

}  // namespace starsail::test
