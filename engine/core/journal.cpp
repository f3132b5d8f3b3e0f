/*
 * Turns a JournalState into lines of text and back. The first line tells the format, the next four
 * hold the address and the server file's identity in fixed order, then come the part stamp, if
 * any, and one line per segment. The parser finds fields by position, so the writer's order and
 * the parser's indexes must change together.
 */
#include "engine/core/journal.h"

#include <charconv>
#include <sstream>

namespace starsail::engine {
namespace {

constexpr std::string_view kMagic = "xldl-journal 2";
constexpr std::string_view kFirstMagic = "xldl-journal 1";  // no part stamp yet
constexpr std::string_view kEnd = "end";

// Numbers must be separated by exactly one space and fill the whole text: with a count of 3, "0
// 100 40" passes, while "0  100 40" and "0 100 40 " fail. A value too large for Number fails as
// well.
template <class Number>
bool readNumbers(std::string_view text, Number* out, int count) {
  const char* p = text.data();
  const char* const last = text.data() + text.size();
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (p == last || *p != ' ') return false;
      ++p;
    }
    const auto [end, error] = std::from_chars(p, last, out[i]);
    if (error != std::errc{}) return false;
    p = end;
  }
  return p == last;
}

}  // namespace

std::string formatJournal(const JournalState& state) {
  std::ostringstream out;
  // The stamp's presence picks the first line here and the "part" line below, and the parser
  // relies on the two agreeing. An absent size is written as 0 and reads back as 0, not as absent.
  out << (state.part ? kMagic : kFirstMagic) << '\n'
      << "url " << state.url << '\n'
      << "size " << state.identity.size.value_or(0) << '\n'
      << "etag " << state.identity.etag << '\n'
      << "modified " << state.identity.lastModified << '\n';
  if (state.part) out << "part " << state.part->size << ' ' << state.part->modified << '\n';
  for (const Segment& s : state.segments) out << "segment " << s.start << ' ' << s.end << ' ' << s.next << '\n';
  // Without this mark, a file cut off between two segment lines would read as a shorter but valid
  // journal.
  out << kEnd << '\n';
  return out.str();
}

std::optional<JournalState> parseJournal(std::string_view text) {
  JournalState state;
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;  // a cut-off last line
    lines.push_back(text.substr(0, eol));
    text = text.substr(eol + 1);
  }
  // Six lines are the first format with no segments: format, url, size, etag, modified and end.
  if (lines.size() < 6 || (lines.front() != kMagic && lines.front() != kFirstMagic) || lines.back() != kEnd) {
    return std::nullopt;
  }
  auto value = [&](std::size_t index, std::string_view key) -> std::optional<std::string_view> {
    const std::string_view line = lines[index];
    // The space is required even before an empty value: "etag " gives an empty string, "etag"
    // alone is refused.
    if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ') {
      return std::nullopt;
    }
    return line.substr(key.size() + 1);
  };
  const auto url = value(1, "url");
  const auto size = value(2, "size");
  const auto etag = value(3, "etag");
  const auto modified = value(4, "modified");
  std::uint64_t sizeValue = 0;
  if (!url || !size || !etag || !modified || !readNumbers(*size, &sizeValue, 1)) return std::nullopt;
  state.url = std::string(*url);
  state.identity = ResourceIdentity{sizeValue, std::string(*etag), std::string(*modified)};
  std::size_t first = 5;
  // Only the second format has a line here, so its segments start at index 6 instead of 5.
  if (lines.front() == kMagic) {
    const auto part = value(first++, "part");
    const auto space = part ? part->find(' ') : std::string_view::npos;
    PartStamp stamp;
    if (space == std::string_view::npos || !readNumbers(part->substr(0, space), &stamp.size, 1) ||
        !readNumbers(part->substr(space + 1), &stamp.modified, 1)) {
      return std::nullopt;
    }
    state.part = stamp;
  }
  // Stops before the end mark. Only the syntax is checked; SegmentTable::restored tests whether
  // the pieces join up.
  for (std::size_t i = first; i + 1 < lines.size(); ++i) {
    const auto numbers = value(i, "segment");
    std::uint64_t n[3];
    if (!numbers || !readNumbers(*numbers, n, 3)) return std::nullopt;
    state.segments.push_back(Segment{n[0], n[1], n[2]});
  }
  return state;
}

}  // namespace starsail::engine
