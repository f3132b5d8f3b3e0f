/*
 * Shortens a path by replacing folders in its middle with an ellipsis, asking the caller's test
 * about each candidate from longest to shortest.
 */
#include "platform/kit/path_ellipsis.h"

#include <vector>

namespace starsail::kit {

std::string shortenPath(std::string_view path, const std::function<bool(const std::string&)>& fits) {
  std::string whole(path);
  if (fits(whole)) return whole;
  // Without this a final backslash would make the last part empty; it is put back behind the last
  // name.
  const bool trailing = !path.empty() && path.back() == '\\';
  if (trailing) path.remove_suffix(1);
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = path.find('\\', start);
    parts.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() < 3) return whole;
  const std::string last = std::string(parts.back()) + (trailing ? "\\" : "");
  std::string shortest;
  // Keep `kept` folders after the first part, the most that fit.
  for (size_t kept = parts.size() - 3 + 1; kept-- > 0;) {
    std::string head(parts[0]);
    for (size_t i = 1; i <= kept; ++i) head += "\\" + std::string(parts[i]);
    shortest = head + "\\…\\" + last;
    if (fits(shortest)) return shortest;
  }
  // Reached when nothing fits, so the result may still be too wide.
  return shortest;
}

}  // namespace starsail::kit
