/*
 * Reads facts about the first disk out of the disk probe's text by pattern.
 */
#include "envcheck/probe_readers.h"

#include "util/regex_object.h"
#include "util/text_between.h"

namespace starsail {

std::string probeDiskInterface(std::string_view probeOutput) {
  RegexObject lines;
  // Without a match, even for empty text, the answer is "SATA".
  lines.execute("DISK: 1.*IDE.*", probeOutput);
  return lines.matchCount() >= 1 ? "IDE" : "SATA";
}

namespace {

// The first line of the first disk that names the active partition; empty when none does.
std::string activePartitionLine(std::string_view probeOutput) {
  RegexObject lines;
  lines.execute("1\\.[0-9]:.*Active.*", probeOutput);
  return lines.matchCount() == 0 ? std::string() : lines.matchText(1);
}

}  // namespace

std::string probeActivePartition(std::string_view probeOutput) {
  const std::string line = activePartitionLine(probeOutput);
  if (line.empty()) return {};
  // A line containing ") [C:\]" gives "C", and the colon is added back.
  return textBetween(line, ") [", ":\\]") + ":";
}

int probeActivePartitionNumber(std::string_view probeOutput) {
  const std::string line = activePartitionLine(probeOutput);
  const auto dot = line.find("1.");
  if (line.empty() || dot == std::string::npos) return -1;
  int number = 0;
  std::size_t at = dot + 2;
  // The bound stops the loop once the number reaches 1000, so it cannot overflow.
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && number < 1000; ++at) number = number * 10 + (line[at] - '0');
  // Needs at least one digit and a colon right after: "1.3:" gives 3, "1.:" gives -1.
  return at > dot + 2 && at < line.size() && line[at] == ':' ? number : -1;
}

}  // namespace starsail
