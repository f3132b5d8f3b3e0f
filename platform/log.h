// StarSail.log beside the program: what the program did to the machine, for whoever supports
// the user afterwards. UTF-8, one line per event with the local time in front, appended; when
// the file grows past its bound it becomes StarSail.old.log and a new one is started. Every
// command line the program runs, its exit code, every boot entry written or removed, every
// refusal and every download event goes here. Writing never fails the caller.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// Appends one line (line breaks inside it are replaced by blanks).
void logLine(std::string_view text);

// programFolder() + "\StarSail.log", or the file logTo named.
std::string logFilePath();

// From now on the log goes to this file (its rolled-over copy beside it, ".old.log"); empty
// goes back to the one beside the program. A program that runs from a disk in memory (the
// recovery environment's agent) keeps its log on a real volume so it outlives the restart.
void logTo(std::string_view path);

// The size past which the log is rolled over to the old file.
inline constexpr std::size_t logSizeBound = 1024 * 1024;

}  // namespace starsail
