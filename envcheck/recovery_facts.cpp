/*
 * Turns the text of reagentc, or else the bytes of ReAgent.xml, into one RecoveryFacts. The query
 * runs the tool, decodes its code page 936 output and hands it to the line parser; if that leaves
 * `source` empty, the XML parser gets its turn. The two results are never merged, and an empty
 * `source` is the sign that a parser did not recognise its input.
 */
#include "envcheck/recovery_facts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/process.h"
#include "util/codepage.h"
#include "wim/utf16_text.h"
#include "wim/xml_tree.h"

namespace starsail {

namespace {

// The carriage return counts as a blank because lines are split at '\n' alone; "Enabled\r" would
// otherwise match no status word.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The number after `word` in a GLOBALROOT path ("...\harddisk0\partition4\..."), or -1.
int numberAfter(std::string_view path, std::string_view word) {
  // Only the path is lower-cased, so `word` must be given in lower case.
  std::string lower(path);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = lower.find(word);
  if (at == std::string::npos) return -1;
  std::size_t end = at + word.size();
  int value = 0, digits = 0;
  // At most six digits are read, which keeps the value within an int.
  while (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end])) && digits < 6)
    value = value * 10 + (lower[end++] - '0'), ++digits;
  // The digit count tells a real 0, as in "harddisk0", from a word with no number after it.
  return digits ? value : -1;
}

}  // namespace

std::string RecoveryFacts::imagePath() const { return location.empty() ? "" : location + "\\winre.wim"; }

RecoveryFacts recoveryFromReagentc(std::string_view output) {
  // Lines "    Windows RE status:   Enabled" and "    Windows RE location: \\?\GLOBALROOT\...",
  // in Chinese "Windows RE 状态: 已启用" and "Windows RE 位置: ...": the status is the first
  // "Windows RE" line, the location the value that is a GLOBALROOT path.
  RecoveryFacts facts;
  bool sawStatus = false;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    const std::string_view line = output.substr(0, end);
    // A last line without '\n' is still handled; the emptied view then ends the loop.
    output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
    // The label ends at a colon, ASCII or full-width.
    const std::size_t ascii = line.find(':'), wide = line.find("：");
    // A missing colon is npos, the largest value, so the minimum is the earlier colon present, and
    // npos only if both are missing.
    const std::size_t colon = std::min(ascii, wide);
    if (line.find("Windows RE") == std::string_view::npos || colon == std::string_view::npos) continue;
    // The full-width colon takes three bytes in UTF-8, the ASCII one a single byte.
    const std::string_view value = trim(line.substr(colon + (colon == wide ? 3 : 1)));
    if (!sawStatus) {
      sawStatus = true;
      // Any other word leaves the state at `missing`, though `source` is still set below.
      if (value == "Enabled" || value == "已启用") facts.state = RecoveryState::enabled;
      else if (value == "Disabled" || value == "已禁用") facts.state = RecoveryState::disabled;
      continue;
    }
    if (value.rfind("\\\\?\\GLOBALROOT", 0) == 0) {
      facts.location = std::string(value);
      facts.disk = numberAfter(value, "harddisk");
      facts.partition = numberAfter(value, "partition");
    }
  }
  if (sawStatus) facts.source = "reagentc";
  return facts;
}

RecoveryFacts recoveryFromReAgentXml(std::string_view xml) {
  // <WindowsRE><WinreLocation path="\Recovery\WindowsRE" offset="..."/><InstallState state="1"/>
  // The file is UTF-8 on most systems and UTF-16 on some.
  RecoveryFacts facts;
  std::string text(xml);
  // FF FE is the byte order mark of little-endian UTF-16; text without it is parsed as it stands.
  if (xml.size() >= 2 && static_cast<unsigned char>(xml[0]) == 0xFF && static_cast<unsigned char>(xml[1]) == 0xFE) {
    const auto utf8 = wim::utf8FromUtf16Le(xml);
    if (!utf8) return facts;
    text = *utf8;
  }
  std::string error;
  const auto root = wim::parseXml(text, error);
  if (!root || !wim::sameNameIgnoringCase(root->name, "WindowsRE")) return facts;
  facts.source = "ReAgent.xml";
  const wim::XmlElement* install = root->child("InstallState");
  const std::string state = install ? install->attribute("state").value_or("") : "";
  // Once the root element is recognised the state is never `missing`: an absent InstallState
  // counts as disabled.
  facts.state = state == "1" ? RecoveryState::enabled : RecoveryState::disabled;
  if (const wim::XmlElement* where = root->child("WinreLocation")) {
    facts.location = where->attribute("path").value_or("");
    // A missing offset, or one that does not start with a number, gives 0.
    facts.partitionOffset = std::strtoull(where->attribute("offset").value_or("0").c_str(), nullptr, 10);
  }
  return facts;
}

RecoveryFacts queryRecoveryFacts() {
  const std::string system = nativeSystemFolder();
  RecoveryFacts facts = recoveryFromReagentc(fromCodePage936(ConsoleRunner(system + "reagentc.exe /info")));
  if (facts.source.empty()) {
    if (const auto xml = readWholeFile(system + "Recovery\\ReAgent.xml")) facts = recoveryFromReAgentXml(*xml);
  }
  logLine("recovery environment: " +
          std::string(facts.state == RecoveryState::enabled    ? "enabled"
                      : facts.state == RecoveryState::disabled ? "disabled"
                                                               : "missing") +
          (facts.source.empty() ? "" : " (" + facts.source + ")") +
          (facts.location.empty() ? "" : ", image in " + facts.imagePath()));
  return facts;
}

}  // namespace starsail
