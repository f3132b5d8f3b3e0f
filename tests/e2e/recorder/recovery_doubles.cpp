#include "recovery_doubles.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace recorder {
namespace {

void print(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, DWORD(std::strlen(text)), &written, nullptr);
}

void writeFile(const std::wstring& path, const char* text) {
  for (auto at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  starsail::win32::UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) WriteFile(file.get(), text, DWORD(std::strlen(text)), &written, nullptr);
}

// The value of "/Name:value" in the command line, up to the next blank.
std::wstring option(const std::wstring& commandLine, const std::wstring& name) {
  const auto at = commandLine.find(L" /" + name + L":");
  if (at == std::wstring::npos) return {};
  const auto start = at + name.size() + 3;
  return commandLine.substr(start, commandLine.find(L' ', start) - start);
}

void applyImage(const std::wstring& commandLine) {
  const std::wstring dir = option(commandLine, L"ApplyDir");
  if (dir.empty()) return;
  print("\r\nDeployment Image Servicing and Management tool\r\nVersion: 10.0.22621.1\r\n\r\nApplying image\r\n");
  for (const wchar_t* file : {L"Windows\\System32\\new.txt", L"Users\\Default\\NTUSER.DAT", L"ProgramData\\new.txt",
                              L"Program Files\\Common Files\\new.txt"})
    writeFile(dir + file, "new windows\r\n");
  print("[==========                 18.0%                          ]\r");
  print("[=============================62.5%====                     ]\r");
  print("[==========================100.0%==========================]\r\n");
  print("The operation completed successfully.\r\n");
}

std::wstring environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length && length < 1024 ? value : L"";
}

// Starts a program of the host (Wine starts Unix programs too).
void runHost(const std::wstring& program, std::wstring commandLine) {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                      &started))
    return;
  starsail::win32::UniqueHandle process(started.hProcess), thread(started.hThread);
  WaitForSingleObject(process.get(), 30000);
}

// Wine starts a Unix program detached: its end is not the process handle's. What it did is
// seen on the drive itself, within a bound.
void waitUntilDrive(const std::wstring& root, bool present) {
  for (int look = 0; look < 500; ++look) {
    if ((GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES) == present) return;
    Sleep(20);
  }
}

// "mountvol Y: /s" links the prefix's drive y: to the folder the scenario named in
// RECORDER_ESP (a host path); "mountvol Y: /d" removes the link.
void mountVolume(const std::wstring& commandLine) {
  const auto at = commandLine.find(L' ');
  if (at == std::wstring::npos || commandLine.size() < at + 3) return;
  std::wstring letter(1, commandLine[at + 1]);
  CharLowerW(letter.data());
  const std::wstring link = environment(L"WINEPREFIX") + L"/dosdevices/" + letter + L":";
  if (commandLine.ends_with(L" /s")) {
    runHost(L"Z:\\bin\\ln", L"ln -sfn \"" + environment(L"RECORDER_ESP") + L"\" \"" + link + L"\"");
    waitUntilDrive(letter + L":\\", true);
  } else if (commandLine.ends_with(L" /d")) {
    runHost(L"Z:\\bin\\rm", L"rm -f \"" + link + L"\"");
    waitUntilDrive(letter + L":\\", false);
  }
}

}  // namespace

bool actAsRecoveryProgram(const std::wstring& name, const std::wstring& commandLine) {
  if (name == L"dism.exe") {
    if (commandLine.find(L" /Apply-Image ") != std::wstring::npos) applyImage(commandLine);
    return true;
  }
  if (name == L"mountvol.exe") {
    mountVolume(commandLine);
    return true;
  }
  if (name == L"wpeutil.exe") {
    if (commandLine.ends_with(L" reboot")) ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0);
    return true;
  }
  return name == L"bcdboot.exe" || name == L"format.exe";
}

}  // namespace recorder
