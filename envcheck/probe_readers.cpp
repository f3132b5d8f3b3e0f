#include "envcheck/probe_readers.h"

#include "util/regex_object.h"
#include "util/text_between.h"

namespace starsail {

std::string probeDiskInterface(std::string_view probeOutput) {
  RegexObject lines;
  lines.execute("DISK: 1.*IDE.*", probeOutput);
  return lines.matchCount() >= 1 ? "IDE" : "SATA";
}

std::string probeActivePartition(std::string_view probeOutput) {
  RegexObject lines;
  lines.execute("1\\.[0-9]:.*Active.*", probeOutput);
  if (lines.matchCount() == 0) return {};
  return textBetween(lines.matchText(1), ") [", ":\\]") + ":";
}

}  // namespace starsail
