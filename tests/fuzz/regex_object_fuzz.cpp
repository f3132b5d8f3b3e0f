// libFuzzer target: any pattern over any subject must neither crash nor hang, and every match
// must be a piece of the subject.
// Input: one byte of flags (bit 0 case sensitive, 1 multiline, 2 global, 3 quote token), the
// pattern up to the first line feed, then the subject. The flag byte is itself searched: when it
// is a line feed, the pattern and the subject are both the rest of the input, which is how
// patterns with line feeds in them get tried.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/regex_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const size_t split = input.find('\n');
  if (split == std::string_view::npos) return 0;
  const unsigned flags = static_cast<unsigned char>(input[0]);
  std::string_view pattern = input.substr(1, split - 1);
  std::string_view subject = input.substr(split + 1);
  starsail::RegexObject regex;
  if (!regex.execute(pattern, subject, flags & 1, flags & 2, flags & 4, flags & 8)) return 0;
  for (int n = 1; n <= regex.matchCount(); ++n) {
    const std::string match = regex.matchText(n);
    if (subject.find(match) == std::string_view::npos) __builtin_trap();
    for (int k = 1; k <= regex.subMatchCount(); ++k) (void)regex.subMatchText(n, k);
  }
  (void)regex.replace("[$&$1]");
  return 0;
}
