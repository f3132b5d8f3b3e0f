#include "tests/win/process/child_modes.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"
#include "tests/win/process/self_command.h"

namespace starsail::test {
namespace {

// A child waits at most this long for the test to release it, so a broken runner fails the
// test instead of leaving processes behind; no test depends on it.
constexpr DWORD releaseWait = 60000;

using Args = std::vector<std::string>;

Args childArguments() {
  int count = 0;
  std::unique_ptr<LPWSTR, decltype(&LocalFree)> wideArgs(CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
  Args args;
  for (int k = 2; k < count; ++k) args.push_back(win32::narrow(wideArgs.get()[k]));  // after "--child"
  return args;
}

void write(DWORD stream, std::string_view text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), text.data(), DWORD(text.size()), &written, nullptr);
}

bool waitForEvent(const std::string& name) {
  win32::UniqueHandle event(OpenEventW(SYNCHRONIZE, FALSE, win32::wide(name).c_str()));
  return event && WaitForSingleObject(event.get(), releaseWait) == WAIT_OBJECT_0;
}

void setEvent(const std::string& name) {
  win32::UniqueHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, win32::wide(name).c_str()));
  if (event) SetEvent(event.get());
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(win32::wide(path).c_str(), std::ios::binary) << text;
}

int writeBoth(const Args& a) {
  for (int round = 1; round <= std::stoi(a.at(0)); ++round) {
    write(STD_OUTPUT_HANDLE, "out " + std::to_string(round) + "\n");
    write(STD_ERROR_HANDLE, "err " + std::to_string(round) + "\n");
  }
  return 0;
}

int pattern(const Args& a) {
  const std::string text = patternOutput(std::stoi(a.at(0)));
  for (std::size_t pos = 0, size = 1; pos < text.size(); pos += size, size = size * 3 % 4093 + 1)
    write(STD_OUTPUT_HANDLE, std::string_view(text).substr(pos, size));
  return 0;
}

int readStdin(const Args&) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return write(STD_OUTPUT_HANDLE, "stdin: none"), 0;
  char byte = 0;
  DWORD got = 0;
  const bool read = ReadFile(input, &byte, 1, &got, nullptr) && got > 0;
  write(STD_OUTPUT_HANDLE, read ? "stdin: data" : "stdin: end");
  return 0;
}

// Leaves a grandchild behind that holds the inherited output handle until it is released.
int spawnAndLeave(const Args& a) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring line = win32::wide(selfCommand("wait-event " + a.at(0) + " late"));
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) return 1;
  win32::UniqueHandle process(info.hProcess), thread(info.hThread);
  write(STD_OUTPUT_HANDLE, "parent done\n");
  return 0;
}

const std::map<std::string, int (*)(const Args&)> modes = {
    {"silent", [](const Args&) { return 0; }},
    {"exit-with",  // CODE TEXT: writes TEXT and ends with CODE
     [](const Args& a) { return write(STD_OUTPUT_HANDLE, a.at(1)), std::stoi(a.at(0)); }},
    {"write-both", writeBoth},
    {"pattern", pattern},
    {"read-stdin", readStdin},
    {"echo", [](const Args& a) { return write(STD_OUTPUT_HANDLE, a.at(0)), 0; }},
    {"spawn-and-leave", spawnAndLeave},
    {"wait-event",  // NAME TEXT: writes TEXT once NAME is set
     [](const Args& a) { return waitForEvent(a.at(0)) ? (write(STD_OUTPUT_HANDLE, a.at(1)), 0) : 1; }},
    {"write-wait-write",  // FIRST NAME SECOND: writes FIRST, and SECOND once NAME is set
     [](const Args& a) {
       write(STD_OUTPUT_HANDLE, a.at(0));
       return waitForEvent(a.at(1)) ? (write(STD_OUTPUT_HANDLE, a.at(2)), 0) : 1;
     }},
    {"set-event",  // NAME TEXT
     [](const Args& a) { return setEvent(a.at(0)), write(STD_OUTPUT_HANDLE, a.at(1)), 0; }},
    {"file-after-event",  // NAME PATH TEXT [DONE]: writes the file once NAME is set, then sets DONE
     [](const Args& a) {
       if (!waitForEvent(a.at(0))) return 1;
       writeFile(a.at(1), a.at(2));
       if (a.size() > 3) setEvent(a.at(3));
       return 0;
     }},
    {"report-show",  // PATH: the show state this process was started with
     [](const Args& a) {
       STARTUPINFOW startup{};
       startup.cb = sizeof startup;
       GetStartupInfoW(&startup);
       const bool uses = startup.dwFlags & STARTF_USESHOWWINDOW;
       writeFile(a.at(0), uses ? "show=" + std::to_string(startup.wShowWindow) : "show=default");
       return 0;
     }},
};

}  // namespace

int runChild() {
  const Args all = childArguments();
  if (all.empty()) return 2;
  const auto mode = modes.find(all.front());
  if (mode == modes.end()) return 2;
  return mode->second(Args(all.begin() + 1, all.end()));
}

std::string writeBothOutput(int rounds) {
  std::string out;
  for (int round = 1; round <= rounds; ++round)
    out += "out " + std::to_string(round) + "\nerr " + std::to_string(round) + "\n";
  return out;
}

std::string patternOutput(int bytes) {
  std::string out;
  for (int line = 1; int(out.size()) < bytes; ++line) {
    char text[32];
    std::snprintf(text, sizeof text, "%06d abcdefghijklmnopqrstuvwxyz\n", line);
    out += text;
  }
  out.resize(std::size_t(bytes));
  return out;
}

}  // namespace starsail::test
