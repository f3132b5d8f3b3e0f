// A test double for the outside programs the hand-off and the recovery environment's agent
// start (bcdedit, diskpart, ghost32, attrib, dism, manage-bde, reagentc; in the recovery
// environment dism, bcdboot, mountvol, format, wpeutil): appends its command line to
// C:\recorded-commands.txt and changes nothing else (but for what recovery_doubles.h says). As
// bcdedit.exe it answers /create as the BCD editor does, with the new entry's identifier
// (another for a /device object, the ramdisk options), /enum {bootmgr} /v with a boot manager and
// its default, and /enum as if that entry were the default of the store, and a Windows entry the
// default of the exported copy (\Boot\BCD_). As dism.exe it empties the mount folder at an
// unmount, as DISM does, and at a commit first records what the folder held (dism_double.h). A
// file C:\<name>.out holds what the double prints (reagentc.exe.out: the recovery environment it
// reports). A program whose name the environment variable RECORDER_FAIL holds ends with exit code
// 1, as a failed run does; files at C:\ can hold a double and set its exit code (steering.h).
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"
#include "dism_double.h"
#include "recovery_doubles.h"
#include "steering.h"

namespace {

constexpr const wchar_t* logPath = L"C:\\recorded-commands.txt";
constexpr const char* createdAnswer = "The entry {5e3f2c1a-7b44-11ee-9c2d-0a1b2c3d4e5f} was successfully created.\r\n";
constexpr const char* createdDeviceAnswer = "The entry {6d2a9b10-7b44-11ee-9c2d-0a1b2c3d4e5f} was successfully created.\r\n";
constexpr const char* storeDefault =
    "Real-mode Boot Sector\r\n--------------------\r\nidentifier              {5e3f2c1a-7b44-11ee-9c2d-0a1b2c3d4e5f}\r\n";
// What the recovery environment's agent reads of the boot manager before it takes its default.
constexpr const char* bootManagerListing =
    "Windows Boot Manager\r\n--------------------\r\nidentifier              {9dea862c-5cdd-4e70-acc1-f32b344d479f}\r\n"
    "default                 {7a1e0c52-0b1d-11ee-8a6e-806e6f6e6963}\r\n";
constexpr const char* exportedDefault =
    "Windows Boot Loader\r\n-------------------\r\nidentifier              {7a1e0c52-0b1d-11ee-8a6e-806e6f6e6963}\r\n";

void print(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, DWORD(strlen(text)), &written, nullptr);
}

void append(const std::string& line) {
  starsail::win32::UniqueHandle log(CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!log) return;
  DWORD written = 0;
  WriteFile(log.get(), line.data(), DWORD(line.size()), &written, nullptr);
}

std::wstring ownName() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name = path;
  name.erase(0, name.find_last_of(L"\\/") + 1);
  CharLowerW(name.data());
  return name;
}

// What C:\<name>.out holds, printed as the program would print it.
void printPreparedOutput(const std::wstring& name) {
  starsail::win32::UniqueHandle file(CreateFileW((L"C:\\" + name + L".out").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer - 1, &read, nullptr) && read > 0) {
    buffer[read] = 0;
    print(buffer);
  }
}

bool toldToFail(const std::wstring& name) {
  wchar_t failing[256] = {};
  const DWORD length = GetEnvironmentVariableW(L"RECORDER_FAIL", failing, 256);
  if (length == 0 || length >= 256) return false;
  CharLowerW(failing);
  return name == failing;
}

}  // namespace

int wmain() {
  const std::wstring commandLine = GetCommandLineW();
  append(starsail::win32::narrow(commandLine) + "\r\n");
  const int exitCode = recorder::steeredExitCode(ownName(), toldToFail(ownName()) ? 1 : 0);
  if (exitCode != 0) return exitCode;
  printPreparedOutput(ownName());
  if (ownName() == L"dism.exe" && commandLine.find(L"/Unmount-") != std::wstring::npos) {
    if (commandLine.find(L"/Commit") != std::wstring::npos) append(recorder::mountedFiles(commandLine));
    recorder::emptyMountFolder(commandLine);
    return 0;
  }
  if (recorder::actAsRecoveryProgram(ownName(), commandLine)) return 0;
  if (ownName() != L"bcdedit.exe") return 0;
  if (commandLine.ends_with(L" /enum {bootmgr} /v")) {
    print(bootManagerListing);
    return 0;
  }
  if (commandLine.find(L" /create /device ") != std::wstring::npos) print(createdDeviceAnswer);
  else if (commandLine.find(L" /create ") != std::wstring::npos) print(createdAnswer);
  if (commandLine.find(L" /enum ") != std::wstring::npos)
    print(commandLine.find(L"\\Boot\\BCD_ ") != std::wstring::npos ? exportedDefault : storeDefault);
  return 0;
}
