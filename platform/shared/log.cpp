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

std::string timeStamp() {
  const LocalTime t = localTime();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

}  // namespace

std::string logFilePath() { return programFolder() + "\\StarSail.log"; }

void logLine(std::string_view text) {
  std::string line = timeStamp() + " ";
  for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += "\r\n";
  const std::lock_guard guard(logLock);
  const std::string path = logFilePath();
  if (fileSize(path).value_or(0) + line.size() > logSizeBound)
    moveFileReplacing(path, programFolder() + "\\StarSail.old.log");
  appendToFile(path, line);
}

}  // namespace starsail
