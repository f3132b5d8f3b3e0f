/*
 * Maps URL paths to files below one canonical folder: the path is built segment by segment,
 * resolved through any links, and only then compared with the root.
 */
#include "root_folder.h"

#include <algorithm>
#include <system_error>

namespace starsail::server {

namespace fs = std::filesystem;

std::optional<RootFolder> RootFolder::open(const fs::path& folder) {
  std::error_code error;
  fs::path canonical = fs::canonical(folder, error);
  if (error || !fs::is_directory(canonical, error)) return std::nullopt;
  return RootFolder(std::move(canonical));
}

bool RootFolder::contains(const fs::path& canonicalPath) const {
  // Compared part by part, since as plain text "/srv/img2" would seem to lie inside "/srv/img".
  auto inside = canonicalPath.begin();
  for (const auto& part : canonical_) {
    if (inside == canonicalPath.end() || *inside != part) return false;
    ++inside;
  }
  return true;
}

std::optional<fs::path> RootFolder::fileFor(std::string_view urlPath) const {
  if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
  fs::path candidate = canonical_;
  std::size_t start = 1;
  while (start <= urlPath.size()) {
    // For the last segment npos is cut to the size, so start becomes size + 1 and ends the loop.
    const std::size_t end = std::min(urlPath.find('/', start), urlPath.size());
    const std::string_view segment = urlPath.substr(start, end - start);
    start = end + 1;
    if (segment.empty()) continue;
    // The leading dot covers "." and ".." as well as hidden names.
    if (segment.front() == '.' || segment.find('\0') != std::string_view::npos) return std::nullopt;
    candidate /= segment;
  }

  std::error_code error;
  fs::path resolved = fs::canonical(candidate, error);
  if (error || !contains(resolved)) return std::nullopt;
  if (fs::is_directory(resolved, error)) {
    // index.html may itself be a link leading out, so it is resolved and checked again.
    resolved = fs::canonical(resolved / "index.html", error);
    if (error || !contains(resolved)) return std::nullopt;
  }
  if (!fs::is_regular_file(resolved, error)) return std::nullopt;
  return resolved;
}

}  // namespace starsail::server
