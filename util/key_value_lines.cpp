/*
 * Cuts a text into lines and hands the visitor each key and value as views into that text, split
 * at the first "=", so "a=b=c" gives "a" and "b=c".
 */
#include "util/key_value_lines.h"

namespace starsail {

void forEachKeyValue(std::string_view text, const std::function<void(std::string_view key, std::string_view value)>& visit) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto equals = line.find('=');
    if (equals != std::string_view::npos) visit(line.substr(0, equals), line.substr(equals + 1));
  }
}

}  // namespace starsail
