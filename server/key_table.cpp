/*
 * Reads the keys file into a map and answers lookups from it. Parsing stops at the first bad line
 * and returns an empty table with the error, so a partly read table is not handed out.
 */
#include "key_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "text_encoding.h"

namespace starsail::server {

KeyTable::Loaded KeyTable::parse(std::string_view text) {
  Loaded loaded;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a line break ends at the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank and comment lines count too, so that messages give the line's real position in the
    // file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // The last tab separates, so a key may contain tabs but a path cannot.
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) {
      return {{}, where + "expected a key, a tab and an image path"};
    }
    const std::string key(line.substr(0, tab));
    if (line[tab + 1] == '/') return {{}, where + "the image path must be relative to the root"};
    // emplace keeps the existing entry and reports false for a duplicate.
    if (!loaded.table.imageByKey_.emplace(key, line.substr(tab + 1)).second) {
      return {{}, where + "the key \"" + key + "\" is already listed"};
    }
  }
  return loaded;
}

KeyTable::Loaded KeyTable::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{}, "cannot read the keys file " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  Loaded loaded = parse(text.str());
  if (!loaded.error.empty()) loaded.error = file.string() + ", " + loaded.error;
  return loaded;
}

std::optional<std::string> KeyTable::imageFor(std::string_view key) const {
  if (const auto found = imageByKey_.find(key); found != imageByKey_.end()) return found->second;
  // Only bytes that are not valid UTF-8 are tried as code page 936, after the exact lookup has
  // failed.
  if (isValidUtf8(key)) return std::nullopt;
  const auto converted = utf8FromCp936(key);
  if (!converted) return std::nullopt;
  if (const auto found = imageByKey_.find(*converted); found != imageByKey_.end()) {
    return found->second;
  }
  return std::nullopt;
}

}  // namespace starsail::server
