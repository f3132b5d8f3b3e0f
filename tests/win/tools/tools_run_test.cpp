// The built tools, run as the program runs them: output through a pipe, exit codes.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <regex>

#include "probe_readers.h"
#include "tool_run.h"
#include "platform/win32/handle.h"
#include "tools/win/volume_scan.h"

namespace starsail::tools {
namespace {

using test::runTool;

// The DOS device behind every letter: what a run must leave as it found it.
std::vector<std::wstring> letterDevices() {
  // One entry for each letter from A to Z, in order, so two snapshots can be compared as they are
  // and a letter that now points elsewhere shows up as well.
  std::vector<std::wstring> devices;
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) devices.push_back(dosDeviceTarget({letter, L':'}));
  return devices;
}

// "d.p" of drive C: as the program numbers it (disk number plus 1, partition number).
std::wstring partitionIdOfC() {
  // This path opens the volume itself, not its root folder. On Windows, reading a volume this way
  // needs administrator rights; a failure gives an empty id, which the caller asserts against.
  win32::UniqueHandle volume(CreateFileW(L"\\\\.\\C:", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  STORAGE_DEVICE_NUMBER number{};
  DWORD returned = 0;
  if (!volume || !DeviceIoControl(volume.get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                          sizeof number, &returned, nullptr)) {
    return {};
  }
  // Windows counts devices from 0 and the probe's lines count disks from 1, so partition 2 on
  // device 0 is "1.2".
  return std::to_wstring(number.DeviceNumber + 1) + L"." + std::to_wstring(number.PartitionNumber);
}

std::vector<std::string> crLfLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // When no CR LF is left, start stands just behind the last one. That equals the output's size
  // only if nothing follows, so "a\r\nb" stops at 3 of 4 and fails the check below.
  for (std::size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(output.substr(start, end - start));
  }
  EXPECT_EQ(start, output.size()) << "the output must end with CR LF";
  return lines;
}

TEST(Omnifs32Info, ListsDiskOneAndTheLinesOfDriveC) {
  test::ToolRun run = runTool(L"omnifs32.exe", L"info");
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  ASSERT_FALSE(run.output.empty());

  // Plain bytes have no decimal and larger units have exactly one: "512B" or "60.0GB".
  const std::string size = R"((\d+B|\d+\.\d[KMGTP]B))";
  const std::regex diskLine(R"(DISK: \d+ [A-Z0-9]+( \()" + size + R"(\))?( (MBR|GPT|RAW))?)");
  // The letter, the active mark and the free space may each be missing, but the label's brackets
  // may not. The label itself must not contain square brackets, as they would confuse the readers.
  const std::regex partitionLine(R"(\d+\.\d+: \()" + size + R"(\) (\[[A-Z]:\\\] )?(Primary|Logical|GPT|Unknown) )" +
                                 R"(\S+( Active Volume)? l:\[[^\]\[]*\]( free )" + size + R"()?)");
  std::vector<std::string> lines = crLfLines(run.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("DISK: 1 .*"))) << lines[0];
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::regex_match(line, diskLine) || std::regex_match(line, partitionLine)) << line;
  }

  std::wstring idOfC = partitionIdOfC();
  ASSERT_FALSE(idOfC.empty()) << "drive C: does not answer IOCTL_STORAGE_GET_DEVICE_NUMBER";
  // The patterns above ran on the raw bytes; the readers need the decoded text.
  std::vector<test::PartitionRow> rows = test::partitionRows(test::decodeCodePage936(run.output));
  // Only the letter is used to find the row. Its id is then compared with what the volume itself
  // reports, so the test needs no knowledge of the machine's partitions.
  auto rowOfC = std::find_if(rows.begin(), rows.end(), [](const test::PartitionRow& row) { return row.letter == L"C"; });
  ASSERT_NE(rowOfC, rows.end()) << run.output;
  EXPECT_EQ(rowOfC->id, idOfC) << "the probe and the program must number drive C: alike";
}

TEST(ToolHelp, AskingForHelpPrintsItAndChangesNothing) {
  struct Case {
    const wchar_t* tool;
    const wchar_t* arguments;
    unsigned long exitCode;
    const char* mustContain;
  };
  // Exit code 0 goes with help or a plain start that prints it, and 2 with wrong arguments. With
  // no arguments omnifs32 returns 0 but PECMD returns 2. The row "show -1:-1 /?" has a valid
  // request in front, yet must be refused as a whole.
  const Case cases[] = {
      {L"omnifs32.exe", L"", 0, "DISK: <n> <interface>"},
      {L"omnifs32.exe", L"/?", 0, "omnifs32 info"},
      {L"omnifs32.exe", L"list", 2, "omnifs32 info"},
      {L"SHOWDRIVE.EXE", L"/?", 0, "Usage:"},
      {L"SHOWDRIVE.EXE", L"/x", 2, "Usage:"},
      {L"PECMD.EXE", L"/?", 0, "PECMD SHOW <disk>:<partition>"},
      {L"PECMD.EXE", L"", 2, "Usage:"},
      {L"PECMD.EXE", L"show", 2, "Usage:"},
      {L"PECMD.EXE", L"format c: /q", 2, "Usage:"},
      {L"PECMD.EXE", L"show -1:-1 /?", 2, "Usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.tool) + L" " + c.arguments);
    std::vector<std::wstring> before = letterDevices();
    test::ToolRun run = runTool(c.tool, c.arguments);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Both output streams arrive in one text, so this holds whichever of them the usage is printed
    // to.
    EXPECT_NE(run.output.find(c.mustContain), std::string::npos) << run.output;
    EXPECT_EQ(letterDevices(), before);
  }
}

// Every volume of a Wine prefix has its letter, so the letter tools must find nothing to do.
// Not run on Windows, where they would give real partitions letters.
TEST(LetterTools, LeaveLetteredVolumesAlone) {
  if (!test::runningUnderWine()) GTEST_SKIP() << "changes drive letters outside Wine";
  // Both command lines ask for the same thing: letters for every partition, with no filter on disk
  // or partition.
  const std::pair<const wchar_t*, const wchar_t*> runs[] = {{L"SHOWDRIVE.EXE", L""}, {L"PECMD.EXE", L"show -1:-1"}};
  for (const auto& [tool, arguments] : runs) {
    SCOPED_TRACE(tool);
    std::vector<std::wstring> before = letterDevices();
    test::ToolRun run = runTool(tool, arguments);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u);
    // The exit code alone would not show that no volume was picked; the message does, and the
    // second snapshot confirms that the letters stayed as they were.
    EXPECT_NE(run.output.find("nothing to do"), std::string::npos) << run.output;
    EXPECT_EQ(letterDevices(), before);
  }
}

}  // namespace
}  // namespace starsail::tools
