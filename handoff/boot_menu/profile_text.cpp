#include "handoff/boot_menu/profile_text.h"

#include <vector>

namespace starsail {
namespace {

struct Line {
  std::string_view content;  // without its line end
  std::string_view end;      // "\r\n", "\n" or empty for the last line
};

std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const auto feed = text.find('\n');
    if (feed == std::string_view::npos) {
      lines.push_back({text, {}});
      break;
    }
    const std::size_t contentEnd = feed > 0 && text[feed - 1] == '\r' ? feed - 1 : feed;
    lines.push_back({text.substr(0, contentEnd), text.substr(contentEnd, feed + 1 - contentEnd)});
    text.remove_prefix(feed + 1);
  }
  return lines;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// The name of a section header line, or nothing.
std::optional<std::string_view> sectionName(std::string_view content) {
  content = trimmed(content);
  if (content.empty() || content.front() != '[') return std::nullopt;
  const auto close = content.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trimmed(content.substr(1, close - 1));
}

// The key of a line inside a section: the text before its "=" (the whole line when it has
// none); nothing for blank and comment lines.
std::optional<std::string_view> keyName(std::string_view content) {
  const std::string_view t = trimmed(content);
  if (t.empty() || t.front() == ';') return std::nullopt;
  return trimmed(t.substr(0, t.find('=')));
}

// Where a key sits: the index of its section header and of its line, when present.
struct Found {
  std::optional<std::size_t> header;
  std::optional<std::size_t> keyLine;
  std::size_t lastFilledLine = 0;  // the section's last non-blank line (its header at least)
};

Found find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Found found;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = sectionName(lines[i].content)) {
      if (inside) break;  // the section ended; a later one of the same name is not looked at
      inside = sameName(*name, section);
      if (inside) found.header = found.lastFilledLine = i;
      continue;
    }
    if (!inside) continue;
    if (!trimmed(lines[i].content).empty()) found.lastFilledLine = i;
    auto name = keyName(lines[i].content);
    if (name && sameName(*name, key) && !found.keyLine) found.keyLine = i;
  }
  return found;
}

std::string join(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out.append(lines[i].content).append(lines[i].end);
  return out;
}

}  // namespace

std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
  const std::vector<Line> lines = splitLines(text);
  const Found found = find(lines, section, key);
  std::string entry = std::string(key) + "=" + std::string(value);
  if (found.keyLine) {
    const std::size_t at = *found.keyLine;
    return join(lines, 0, at) + entry + std::string(lines[at].end) + join(lines, at + 1, lines.size());
  }
  if (found.header) {
    const std::size_t after = found.lastFilledLine;
    std::string out = join(lines, 0, after);
    out.append(lines[after].content).append(lines[after].end.empty() ? "\r\n" : lines[after].end);
    return out + entry + "\r\n" + join(lines, after + 1, lines.size());
  }
  std::string out(text);
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out + "[" + std::string(section) + "]\r\n" + entry + "\r\n";
}

std::optional<std::string> profileValue(std::string_view text, std::string_view section, std::string_view key) {
  const std::vector<Line> lines = splitLines(text);
  const Found found = find(lines, section, key);
  if (!found.keyLine) return std::nullopt;
  const std::string_view content = lines[*found.keyLine].content;
  const auto equals = content.find('=');
  if (equals == std::string_view::npos) return std::string();
  return std::string(trimmed(content.substr(equals + 1)));
}

}  // namespace starsail
