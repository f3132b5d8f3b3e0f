// The fake machine behind the native tests: drives are folders under a temporary root,
// programs are scripted answers, and what the program asks of the machine is recorded.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"
#include "platform/machine_facts.h"
#include "platform/system.h"
#include "platform/wmi.h"

namespace starsail::fake {

using starsail::LocalTime;

struct ProgramCall {
  std::string commandLine;
  bool hidden = false;
  bool wait = false;
};

// What the storage driver and the file-system object say about one drive letter.
struct DriveFacts {
  int deviceNumber = 0;     // physical disk, from 0; below 0: the driver gives no numbers
  int partitionNumber = 1;  // partition, from 1
  int typeCode = 2;         // 1 removable, 2 fixed, 3 network, 4 CD-ROM, 5 RAM disk
  std::optional<std::uint64_t> freeBytes = std::uint64_t(100) << 30;
  std::optional<std::uint64_t> totalBytes = std::uint64_t(200) << 30;
  // Free for every user; unset, the same as freeBytes (no quota keeps space from the caller).
  std::optional<std::uint64_t> freeForAllBytes;
};

// How a write to one path goes wrong: refused (nothing written, false), or cut short while
// the writer is told it succeeded.
enum class WriteFault { refused, truncated };

// The attributes that stand in the way of replacing a file, as Windows numbers them.
namespace FileAttribute {
inline constexpr unsigned readOnly = 0x1, hidden = 0x2, system = 0x4;
}

// How the shell's progress copy ends.
enum class ShellCopyOutcome { copies, cancelled, fails };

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
  // Exit codes by lower-case program name, per command line; a program without one ends with 0.
  std::map<std::string, std::function<unsigned long(const std::string&)>> exitCodes;

  // The network: the body answered for a URL (a URL without an answer fails, as when no
  // server answers), and every URL asked for, in order.
  std::map<std::string, std::function<std::string(const std::string&)>> httpAnswers;
  // Whole answers for a URL (a status other than 200, a redirect, a time-out), before httpAnswers.
  std::map<std::string, std::function<HttpAnswer(const std::string&)>> httpResponses;
  std::vector<std::string> httpRequests;
  // ICMP echo: the reply time in ms every ping gets (-1: no reply, as when ICMP is dropped),
  // and the hosts pinged, in order.
  int pingReplyMs = 0;
  std::vector<std::string> pings;

  // WMI: the value of each Win32_OperatingSystem property by name (a property without a value
  // gives no instance); wmiUp false is a management service that cannot be reached. Every
  // query run, in order.
  std::map<std::string, WmiValue> wmiProperties;
  bool wmiUp = true;
  std::vector<std::string> wmiQueries;

  // The user and the regional settings.
  std::string userName = "tester";
  std::string timeZoneName = "China Standard Time";
  std::string currencySymbol = "¥";
  std::string longDateFormat = "yyyy'年'M'月'd'日'";
  std::string timeFormat = "H:mm:ss";

  // File dialogs: the paths they answer, in order (none left: cancelled), and what was shown
  // ("save <title> <filter name>|<pattern>").
  std::vector<std::string> dialogAnswers;
  std::vector<std::string> dialogsShown;
  // The save dialog's overwrite prompt for a path that exists: the user's answers in order (none
  // left: no, and the dialog takes the next path), and the paths it asked about.
  std::vector<bool> overwriteAnswers;
  std::vector<std::string> overwritePrompts;

  // The server behind httpExchange: its answer to a request (none set: every send fails with an
  // empty answer; an answer of nothing: the request cannot be opened). Every request recorded.
  std::function<std::optional<HttpExchangeResponse>(const HttpExchangeRequest&)> httpServer;
  std::vector<HttpExchangeRequest> httpExchanges;
  // True: httpGetBytes and httpExchange go over the host's real network (loopback servers of
  // the tests) instead of the answers above; requests are still recorded.
  bool realNetwork = false;
  // The folder browser: the folder the user picks (empty: cancelled), and the titles shown.
  std::string chosenFolder;
  std::vector<std::string> folderBrowserTitles;

  std::vector<std::string> consoleCalls;
  std::vector<ProgramCall> programCalls;
  std::vector<std::string> shellOpened;
  int restartRequests = 0;
  bool restartRefused = false;  // Windows refuses every restart request
  int privilegeRequests = 0;

  // Disks: facts per upper-case drive letter (a letter without facts answers no numbers and,
  // when its folder exists, the fixed type); physical disks by index, their bytes from byte 0.
  std::map<char, DriveFacts> drives;
  std::map<int, std::string> physicalDisks;
  // Drive letters lent by lendDriveLetter: the letter and the partition (disk from 0, partition
  // from 1) it stands for. A letterless partition's files are in the folder root / "#<disk>.<partition>"
  // (addLetterlessPartition); lending moves that folder under the letter, taking it back moves it back.
  std::map<char, std::pair<int, int>> lentLetters;
  // Writes that fail, by lower-case Windows path.
  std::map<std::string, WriteFault> writeFaults;
  // File attributes (the FileAttribute bits) by lower-case Windows path; absent means none.
  // As on Windows, a file that is read-only, hidden or system cannot be replaced by a plain write.
  std::map<std::string, unsigned> fileAttributes;
  // The 8.3 form the file system keeps of a path, by lower-case path; a path without one has
  // none (as on a volume that makes no short names).
  std::map<std::string, std::string> shortNames;
  ShellCopyOutcome shellCopyOutcome = ShellCopyOutcome::copies;
  std::vector<std::pair<std::string, std::string>> shellCopies;  // (from, to), in order
  bool testMachine = true;  // false: the machine behaves as a real one with a real boot disk
  bool wow64 = false;       // a 32-bit program on 64-bit Windows
  LocalTime clock{2026, 12, 15, 9, 30, 5};  // the local time, fixed unless a test moves it

  // How the machine starts, its partition tables by disk number (a disk without one cannot be
  // read), BitLocker by upper-case letter (a letter without a state is not encrypted) and the
  // processor as the machine has it.
  FirmwareFacts firmware{FirmwareType::bios, std::nullopt};
  std::map<int, DiskLayout> diskLayouts;
  std::map<char, BitLockerState> bitLocker;
  int nativeArchitecture = 9;
  std::string editionId = "Professional";  // the registry's EditionID

  std::recursive_mutex lock;  // guards the records against worker threads
};

Machine& machine();

// A fresh machine with an empty root folder and drive C created.
void resetMachine();

// The host path of a Windows path: "C:\a\b" -> root/C/a/b. Letters are upper-cased.
std::filesystem::path hostPath(std::string_view windowsPath);

// Creates the folder of a drive letter.
void addDrive(char letter);

// Creates the folder of a partition without a drive letter and gives the host path of a Windows
// path on it ("\\bootmgr" gives root/#0.1/bootmgr).
std::filesystem::path addLetterlessPartition(int disk, int partition);
std::filesystem::path letterlessPath(int disk, int partition, std::string_view pathAfterRoot);

// Creates the folder of a drive letter and sets its facts.
void addDrive(char letter, DriveFacts facts);

// The lower-case file name of a command line's program ("C:\x\Ghost32.EXE -a" -> "ghost32.exe").
std::string programName(std::string_view commandLine);

// The lower-case form of a Windows path, as the machine's per-path tables are keyed.
std::string pathKey(std::string_view windowsPath);

// Waits until every thread started through startThread has ended.
void joinThreads();
// How many routines started through startThread have not returned yet.
int runningThreads();
// Runs the hook when stopAndJoinWorkers begins to wait (a test learns the program's end has come).
void whenWorkersAreJoined(std::function<void()> hook);
// Joins the threads and lets startThread start new ones again after a program's end.
void resetThreads();

}  // namespace starsail::fake
