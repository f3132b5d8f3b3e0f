/*
 * Recovers disk facts from the probe's text by searching for patterns and markers. The output is
 * split into lines, a regular expression keeps the matching part of each, and the fields are cut
 * out of that part between fixed markers. The readers take wide text, so raw output goes through
 * decodeCodePage936 first. A missing marker gives an empty field, not an error.
 */
#include "probe_readers.h"

#include <windows.h>

#include <regex>

#include "platform/win32/wide.h"
#include "util/codepage.h"

namespace starsail::tools::test {
namespace {

// The text after the first startMarker and before the next endMarker; an empty start marker
// is found at the beginning. Empty when a marker is missing.
std::wstring textBetween(const std::wstring& text, const std::wstring& startMarker, const std::wstring& endMarker,
                         bool ignoreCase) {
  auto find = [&](const std::wstring& marker, std::size_t from) {
    if (!ignoreCase) return text.find(marker, from);
    // Folds only A to Z and keeps the length, so a position found in the lowered copy is valid in
    // the original text.
    auto lower = [](std::wstring s) {
      for (wchar_t& c : s) c = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
      return s;
    };
    return lower(text).find(lower(marker), from);
  };
  if (text.empty()) return {};
  std::size_t start = startMarker.empty() ? 0 : find(startMarker, 0);
  if (start == std::wstring::npos) return {};
  start += startMarker.size();
  std::size_t end = find(endMarker, start);
  if (end == std::wstring::npos) return {};
  return text.substr(start, end - start);
}

std::vector<std::wstring> linesOf(const std::wstring& output) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    // Splitting at LF leaves the CR on the line. The dot in an ECMAScript pattern matches no line
    // terminator, so a match ending in ".*" stops before it.
    std::size_t end = output.find(L'\n', start);
    if (end == std::wstring::npos) end = output.size();
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Every line's first match of the pattern, from its start to the end of the line.
std::vector<std::wstring> matches(const std::wstring& output, const wchar_t* pattern) {
  std::wregex regex(pattern, std::regex::ECMAScript | std::regex::icase);
  std::vector<std::wstring> found;
  for (const std::wstring& line : linesOf(output)) {
    std::wsmatch match;
    if (std::regex_search(line, match, regex)) found.push_back(match.str());
  }
  return found;
}

std::wstring trimBlanks(std::wstring text) {
  std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

}  // namespace

std::wstring decodeCodePage936(const std::string& bytes) { return win32::wide(fromCodePage936(bytes)); }

std::wstring diskInterface(const std::wstring& output) {
  return matches(output, L"DISK: 1.*IDE.*").empty() ? L"SATA" : L"IDE";
}

std::wstring activePartition(const std::wstring& output) {
  std::vector<std::wstring> found = matches(output, L"1\\.[0-9]:.*Active.*");
  if (found.empty()) return {};
  // The marker's ")" closes the size, so the letter is the one right behind it. Without a letter
  // the cut is empty and the result is ":", which differs from the empty result for no active
  // line.
  return textBetween(found.front(), L") [", L":\\]", false) + L":";
}

std::vector<PartitionRow> partitionRows(const std::wstring& output) {
  std::vector<PartitionRow> rows;
  for (const std::wstring& line : matches(output, L"[0-9]\\.[0-9]: .*")) {
    PartitionRow row;
    row.letter = textBetween(line, L"B) [", L":\\]", true);
    row.id = textBetween(line, L"", L": (", false);
    row.label = textBetween(line, L"l:[", L"]", true);
    // The end marker swallows the unit's B, so it is put back: "(60.0GB)" is cut to "60.0G" and
    // becomes "60.0GB".
    row.size = trimBlanks(textBetween(line, L": (", L"B)", true)) + L"B";
    row.active = line.find(L"Active Volume ") != std::wstring::npos;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace starsail::tools::test
