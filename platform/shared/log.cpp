// Compiled into every platform implementation (Win32 and the fake machine): the process
// routines of both write to the log, and the log writes through their file routines.
#include "platform/log.h"

#include <cstdio>
#include <mutex>

#include "platform/files.h"
#include "platform/system.h"

namespace starsail {
namespace {

std::mutex logLock;
std::string chosenLogFile;  // guarded by logLock

std::string timeStamp() {
  const LocalTime t = localTime();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::string logFilePathLocked() { return chosenLogFile.empty() ? programFolder() + "\\StarSail.log" : chosenLogFile; }

// "x\agent.log" rolls over to "x\agent.old.log".
std::string rolledOverPath(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".old";
  return path.substr(0, dot) + ".old" + path.substr(dot);
}

}  // namespace

std::string logFilePath() {
  const std::lock_guard guard(logLock);
  return logFilePathLocked();
}

void logTo(std::string_view path) {
  const std::lock_guard guard(logLock);
  chosenLogFile = std::string(path);
}

void logLine(std::string_view text) {
  std::string line = timeStamp() + " ";
  for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += "\r\n";
  const std::lock_guard guard(logLock);
  const std::string path = logFilePathLocked();
  if (fileSize(path).value_or(0) + line.size() > logSizeBound) moveFileReplacing(path, rolledOverPath(path));
  appendToFile(path, line);
}

}  // namespace starsail
